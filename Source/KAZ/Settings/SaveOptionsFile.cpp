#include "Settings/SaveOptionsFile.h"

#include "Session_Finder/Utf16_To_Utf8.h"

#include "Core/MachineContext.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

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

// Opens the file without ever waiting (a FIFO or a device in its place would block an ordinary open)
// and keeps it only when it is a regular file. -1 when it cannot be had.
int OpenRegularFile(const std::string& Path, int Flags)
{
    const int Descriptor = ::open(Path.c_str(), Flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (Descriptor < 0)
    {
        return -1;
    }
    struct stat Status;
    if (fstat(Descriptor, &Status) != 0 || !S_ISREG(Status.st_mode))
    {
        ::close(Descriptor);
        return -1;
    }
    // Reads and writes of a regular file never wait; the flag only mattered for the open.
    const int StatusFlags = fcntl(Descriptor, F_GETFL);
    if (StatusFlags != -1)
    {
        fcntl(Descriptor, F_SETFL, StatusFlags & ~O_NONBLOCK);
    }
    return Descriptor;
}

// A name goes on one line of its own: a line break or a NUL inside it would move every later value
// to another line (or end the name early), so each becomes a space.
FString OnOneLine(const FString& Name)
{
    std::u16string Units = Name.GetUnits();
    std::replace_if(
        Units.begin(), Units.end(),
        [](char16_t Unit) { return Unit == u'\n' || Unit == u'\r' || Unit == u'\0'; }, u' ');
    return FString(std::move(Units));
}

bool WriteAll(int Descriptor, const std::string& Bytes)
{
    size_t Written = 0;
    while (Written < Bytes.size())
    {
        const ssize_t Step = ::write(Descriptor, Bytes.data() + Written, Bytes.size() - Written);
        if (Step <= 0)
        {
            return false;
        }
        Written += static_cast<size_t>(Step);
    }
    return true;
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
        const int Descriptor = OpenRegularFile(GetFilePath(), O_RDONLY);
        if (Descriptor >= 0)
        {
            if (FILE* File = fdopen(Descriptor, "r"))
            {
                ReadInto(File, Cache);
                std::fclose(File);
            }
            else
            {
                ::close(Descriptor);
            }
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
    // Truncated only once it is known to be a regular file: a FIFO or device in its place is left alone.
    const int Descriptor = OpenRegularFile(GetFilePath(), O_WRONLY | O_CREAT);
    if (Descriptor < 0)
    {
        return;
    }
    // Bools go out as numbers; the line end is "\n" here.
    std::ostringstream File;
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
         << Utf16_To_Utf8(OnOneLine(pseudo)) << '\n'
         << typeVaisseau << '\n'
         << Utf16_To_Utf8(OnOneLine(nomPartie)) << '\n'
         << (FichierInit ? 1 : 0) << '\n'
         << TypeVue;
    if (ftruncate(Descriptor, 0) == 0)
    {
        WriteAll(Descriptor, File.str());
    }
    ::close(Descriptor);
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
