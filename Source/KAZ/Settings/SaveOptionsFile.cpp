#include "Settings/SaveOptionsFile.h"

#include "Session_Finder/Utf16_To_Utf8.h"

#include "Core/MachineContext.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sys/stat.h>

KAZ_IMPLEMENT_CLASS(USaveOptionsFile)

namespace
{
struct FOptionsFileState
{
    StrucOptionsData Cache;
    std::string Directory;
};

FOptionsFileState& State()
{
    return FMachineContext::Current().GetLocal<FOptionsFileState>();
}

// Reads the file's values the way formatted stream extraction does: whitespace before each value is
// skipped, a number is a sign and digits, a word runs to the next whitespace. Nothing is read beyond
// what a value needs, and no more than a word's limit is kept, whatever the file holds.
class FOptionsFileReader
{
public:
    explicit FOptionsFileReader(FILE* InFile) : File(InFile) {}

    bool ReadInt(int32& Out)
    {
        SkipWhitespace();
        int Next = std::getc(File);
        bool bNegative = false;
        if (Next == '+' || Next == '-')
        {
            bNegative = Next == '-';
            Next = std::getc(File);
        }
        // Every digit is consumed; the magnitude stops growing once it is out of range either way.
        constexpr int64 OutOfRange = static_cast<int64>(std::numeric_limits<int32>::max()) + 2;
        int64 Magnitude = 0;
        bool bAnyDigit = false;
        while (Next >= '0' && Next <= '9')
        {
            bAnyDigit = true;
            Magnitude = std::min<int64>(Magnitude * 10 + (Next - '0'), OutOfRange);
            Next = std::getc(File);
        }
        if (Next != EOF)
        {
            std::ungetc(Next, File);
        }
        const int64 Value = bNegative ? -Magnitude : Magnitude;
        if (!bAnyDigit || Value > std::numeric_limits<int32>::max() ||
            Value < std::numeric_limits<int32>::min())
        {
            return false;
        }
        Out = static_cast<int32>(Value);
        return true;
    }

    bool ReadBool(bool& Out)
    {
        int32 Value = 0;
        if (!ReadInt(Value) || (Value != 0 && Value != 1))
        {
            return false;
        }
        Out = Value == 1;
        return true;
    }

    // A word of at most MaxBytes bytes; the rest of a longer word is skipped. Fails at the end of the file.
    bool ReadWord(size_t MaxBytes, std::string& Out)
    {
        SkipWhitespace();
        int Next = std::getc(File);
        if (Next == EOF)
        {
            return false;
        }
        Out.clear();
        while (Next != EOF && !IsWhitespace(Next))
        {
            if (Out.size() < MaxBytes)
            {
                Out.push_back(static_cast<char>(Next));
            }
            Next = std::getc(File);
        }
        if (Next != EOF)
        {
            std::ungetc(Next, File);
        }
        return true;
    }

private:
    static bool IsWhitespace(int Byte) { return Byte == ' ' || (Byte >= '\t' && Byte <= '\r'); }

    void SkipWhitespace()
    {
        int Next = std::getc(File);
        while (Next != EOF && IsWhitespace(Next))
        {
            Next = std::getc(File);
        }
        if (Next != EOF)
        {
            std::ungetc(Next, File);
        }
    }

    FILE* File;
};

// The file's bytes as an engine string: ASCII as it is, every other byte as "?".
FString BytesToString(const std::string& Bytes)
{
    std::u16string Units;
    Units.reserve(Bytes.size());
    for (const char Byte : Bytes)
    {
        const auto Unit = static_cast<unsigned char>(Byte);
        Units.push_back(Unit < 0x80 ? static_cast<char16_t>(Unit) : u'?');
    }
    return FString(std::move(Units));
}

void ReadInto(FILE* File, StrucOptionsData& Cache)
{
    FOptionsFileReader Reader(File);
    // The first value that fails ends the reading: it and every later number keep their cached value.
    bool bReading = true;
    const auto Int = [&](int32& Field) { bReading = bReading && Reader.ReadInt(Field); };
    const auto Bool = [&](bool& Field) { bReading = bReading && Reader.ReadBool(Field); };
    const auto Word = [&](size_t MaxBytes, std::string& Out)
    { bReading = bReading && Reader.ReadWord(MaxBytes, Out); };

    std::string Pseudo;
    std::string NomPartie;
    Int(Cache.m_musicvolume);
    Int(Cache.m_soundvolume);
    Int(Cache.m_Resolution);
    Bool(Cache.m_fullscreen);
    Int(Cache.m_resolutionQuality);
    Int(Cache.m_antiAliasing);
    Int(Cache.m_ShadowQuality);
    Int(Cache.m_EffectsQuality);
    Int(Cache.m_PostProcessQuality);
    Bool(Cache.m_Occulus);
    Bool(Cache.m_axeInversion);
    Int(Cache.m_axeVertical);
    Int(Cache.m_axeHorizontal);
    Word(USaveOptionsFile::MaxPseudoBytes, Pseudo);
    Int(Cache.m_TypeVaisseau);
    Word(USaveOptionsFile::MaxNomPartieBytes, NomPartie);
    Bool(Cache.m_FichierInit);
    Int(Cache.m_TypeVue);

    // The names are always replaced: empty when the reading stopped before them.
    Cache.m_Pseudo = BytesToString(Pseudo);
    Cache.m_NomPartie = BytesToString(NomPartie);
}
} // namespace

StrucOptionsData USaveOptionsFile::ReadOptionFile(bool ReadFile)
{
    StrucOptionsData& Cache = State().Cache;
    if (ReadFile)
    {
        // Only a regular file counts as readable; anything else leaves the cache as it was.
        if (FILE* File = std::fopen(GetFilePath().c_str(), "r"))
        {
            struct stat Status;
            if (fstat(fileno(File), &Status) == 0 && S_ISREG(Status.st_mode))
            {
                ReadInto(File, Cache);
            }
            std::fclose(File);
        }
    }
    return Cache;
}

const StrucOptionsData& USaveOptionsFile::GetCachedOptions()
{
    return State().Cache;
}

void USaveOptionsFile::WriteOptionInFile(int32 musicvolume, int32 soundvolume, int32 Resolution,
                                         bool fullscreen, int32 resolutionQuality, int32 antiAliasing,
                                         int32 ShadowQuality, int32 EffectsQuality, int32 PostProcessQuality,
                                         bool Occulus, bool axeInversion, int32 axeVertical,
                                         int32 axeHorizontal, const FString& pseudo, int32 typeVaisseau,
                                         const FString& nomPartie, bool FichierInit, int32 TypeVue)
{
    std::ofstream File(GetFilePath(), std::ios::out | std::ios::trunc);
    if (!File.is_open())
    {
        return;
    }
    // Bools go out as numbers; the text stream's line end is "\n" here.
    File << musicvolume << '\n'
         << soundvolume << '\n'
         << Resolution << '\n'
         << (fullscreen ? 1 : 0) << '\n'
         << resolutionQuality << '\n'
         << antiAliasing << '\n'
         << ShadowQuality << '\n'
         << EffectsQuality << '\n'
         << PostProcessQuality << '\n'
         << (Occulus ? 1 : 0) << '\n'
         << (axeInversion ? 1 : 0) << '\n'
         << axeVertical << '\n'
         << axeHorizontal << '\n'
         << Utf16_To_Utf8(pseudo) << '\n'
         << typeVaisseau << '\n'
         << Utf16_To_Utf8(nomPartie) << '\n'
         << (FichierInit ? 1 : 0) << '\n'
         << TypeVue;
}

void USaveOptionsFile::SetFileDirectory(const std::string& Directory)
{
    State().Directory = Directory;
}

std::string USaveOptionsFile::GetFilePath()
{
    const std::string& Directory = State().Directory;
    if (Directory.empty())
    {
        return FileName;
    }
    return Directory.back() == '/' ? Directory + FileName : Directory + "/" + FileName;
}
