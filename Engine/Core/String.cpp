/*
 * Converts between UTF-8 and the UTF-16 code units FString stores, and implements its searching,
 * comparing and printf-style formatting. Decoding takes one code point at a time through
 * DecodeUtf8 and AppendUtf16; encoding joins surrogate pairs and writes them with AppendUtf8.
 * Comparisons that take a case mode work on single units through UnitsEqual. Format walks the
 * format string once, gathers literal bytes, and has FormatNumber print numeric arguments
 * according to their stored kind.
 */
#include "Core/String.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cwctype>
#include <ostream>

namespace
{
constexpr char32_t ReplacementCharacter = 0xFFFD;

void AppendUtf16(std::u16string& Out, char32_t CodePoint)
{
    if (CodePoint < 0x10000)
    {
        Out.push_back(static_cast<char16_t>(CodePoint));
        return;
    }
    // Above U+FFFF the remaining 20 bits are split into two halves of 10: U+1F600 leaves 0xF600,
    // which gives 0xD83D and 0xDE00.
    CodePoint -= 0x10000;
    Out.push_back(static_cast<char16_t>(0xD800 + (CodePoint >> 10)));
    Out.push_back(static_cast<char16_t>(0xDC00 + (CodePoint & 0x3FF)));
}

void AppendUtf8(std::string& Out, char32_t CodePoint)
{
    if (CodePoint < 0x80)
    {
        Out.push_back(static_cast<char>(CodePoint));
    }
    else if (CodePoint < 0x800)
    {
        Out.push_back(static_cast<char>(0xC0 | (CodePoint >> 6)));
        Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
    }
    else if (CodePoint < 0x10000)
    {
        // Three bytes carry 4 + 6 + 6 bits: U+20AC becomes E2 82 AC.
        Out.push_back(static_cast<char>(0xE0 | (CodePoint >> 12)));
        Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
    }
    else
    {
        Out.push_back(static_cast<char>(0xF0 | (CodePoint >> 18)));
        Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at Bytes[Index]; advances Index past it. Malformed, overlong or surrogate
// sequences decode as U+FFFD and consume one byte, so decoding always makes progress.
char32_t DecodeUtf8(std::string_view Bytes, size_t& Index)
{
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and pass
    // the ASCII test.
    const auto Lead = static_cast<unsigned char>(Bytes[Index]);
    if (Lead < 0x80)
    {
        ++Index;
        return Lead;
    }
    int Length = 0;
    char32_t CodePoint = 0;
    // Smallest code point that needs this length. It exposes overlong forms: C0 80 decodes to 0,
    // below 0x80, and is refused.
    char32_t Minimum = 0;
    if ((Lead & 0xE0) == 0xC0)
    {
        Length = 2;
        CodePoint = Lead & 0x1F;
        Minimum = 0x80;
    }
    else if ((Lead & 0xF0) == 0xE0)
    {
        Length = 3;
        CodePoint = Lead & 0x0F;
        Minimum = 0x800;
    }
    else if ((Lead & 0xF8) == 0xF0)
    {
        Length = 4;
        CodePoint = Lead & 0x07;
        Minimum = 0x10000;
    }
    else
    {
        // A stray continuation byte, or a lead byte of 0xF8 and above.
        ++Index;
        return ReplacementCharacter;
    }
    // The sequence would run past the end, so this must be checked before the loop reads the
    // continuation bytes.
    if (Index + static_cast<size_t>(Length) > Bytes.size())
    {
        ++Index;
        return ReplacementCharacter;
    }
    for (int Offset = 1; Offset < Length; ++Offset)
    {
        const auto Continuation = static_cast<unsigned char>(Bytes[Index + static_cast<size_t>(Offset)]);
        if ((Continuation & 0xC0) != 0x80)
        {
            // Only the lead byte is consumed, so the bytes after it are decoded afresh: E2 82 41
            // gives U+FFFD twice, then 'A'.
            ++Index;
            return ReplacementCharacter;
        }
        CodePoint = (CodePoint << 6) | (Continuation & 0x3F);
    }
    // Four bytes can hold values up to 0x1FFFFF, hence the upper limit.
    if (CodePoint < Minimum || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
    {
        ++Index;
        return ReplacementCharacter;
    }
    Index += static_cast<size_t>(Length);
    return CodePoint;
}

TCHAR LowerUnit(TCHAR Unit)
{
    // towlower follows the current C locale. Surrogate halves are looked up singly, so characters
    // above U+FFFF are not folded as a whole.
    return static_cast<TCHAR>(std::towlower(static_cast<wint_t>(Unit)));
}

bool UnitsEqual(TCHAR Left, TCHAR Right, ESearchCase Case)
{
    return Case == ESearchCase::CaseSensitive ? Left == Right : LowerUnit(Left) == LowerUnit(Right);
}
} // namespace

// A null pointer gives an empty string; building a string_view from null would be undefined.
FString::FString(const char* Utf8) : FString(FromUtf8(Utf8 ? std::string_view(Utf8) : std::string_view())) {}

FString::FString(const std::string& Utf8) : FString(FromUtf8(Utf8)) {}

FString::FString(const TCHAR* InUnits) : Units(InUnits ? InUnits : u"") {}

FString::FString(std::u16string InUnits) : Units(std::move(InUnits)) {}

FString FString::FromUtf8(std::string_view Utf8)
{
    FString Result;
    // A byte never yields more than one unit (four bytes give two), so this one reservation is
    // enough.
    Result.Units.reserve(Utf8.size());
    size_t Index = 0;
    while (Index < Utf8.size())
    {
        AppendUtf16(Result.Units, DecodeUtf8(Utf8, Index));
    }
    return Result;
}

FString FString::FromUnits(const TCHAR* InUnits, int32 Count)
{
    FString Result;
    // Count is tested before the cast, which would turn a negative value into a huge size.
    if (InUnits && Count > 0)
    {
        Result.Units.assign(InUnits, static_cast<size_t>(Count));
    }
    return Result;
}

std::string FString::ToUtf8() const
{
    std::string Out;
    // Only a starting size: a single unit can need three bytes.
    Out.reserve(Units.size());
    for (size_t Index = 0; Index < Units.size(); ++Index)
    {
        const char32_t Unit = Units[Index];
        // The bound on Index + 1 comes before the read of the next unit. A high half without a low
        // half after it falls through to the replacement branch.
        if (Unit >= 0xD800 && Unit <= 0xDBFF && Index + 1 < Units.size() && Units[Index + 1] >= 0xDC00 &&
            Units[Index + 1] <= 0xDFFF)
        {
            AppendUtf8(Out, 0x10000 + ((Unit - 0xD800) << 10) + (Units[Index + 1] - 0xDC00));
            // Skips the low half, which would otherwise be written again as U+FFFD.
            ++Index;
        }
        else if (Unit >= 0xD800 && Unit <= 0xDFFF)
        {
            AppendUtf8(Out, ReplacementCharacter);
        }
        else
        {
            AppendUtf8(Out, Unit);
        }
    }
    return Out;
}

TCHAR FString::operator[](int32 Index) const
{
    // Index must lie in [0, Len()); the assert disappears when NDEBUG is defined.
    assert(Index >= 0 && Index < Len());
    return Units[static_cast<size_t>(Index)];
}

FString& FString::operator+=(const FString& Other)
{
    Units += Other.Units;
    return *this;
}

FString& FString::operator+=(TCHAR Unit)
{
    Units.push_back(Unit);
    return *this;
}

bool FString::Equals(const FString& Other, ESearchCase Case) const
{
    // Folding maps one unit to one unit, so strings of different length can never be equal. The
    // test also keeps Other[Index] in range below.
    if (Len() != Other.Len())
    {
        return false;
    }
    for (int32 Index = 0; Index < Len(); ++Index)
    {
        if (!UnitsEqual((*this)[Index], Other[Index], Case))
        {
            return false;
        }
    }
    return true;
}

FString FString::Left(int32 Count) const
{
    return FString(Units.substr(0, static_cast<size_t>(std::clamp(Count, 0, Len()))));
}

FString FString::Mid(int32 Start, int32 Count) const
{
    Start = std::clamp(Start, 0, Len());
    // Start has to be clamped first, as the room left depends on it. Limiting Count to that room
    // also avoids adding INT32_MAX to Start: Mid(2) of "Ship" takes 2 units, "ip".
    Count = std::clamp(Count, 0, Len() - Start);
    return FString(Units.substr(static_cast<size_t>(Start), static_cast<size_t>(Count)));
}

int32 FString::Find(const FString& Sub, ESearchCase Case, int32 Start) const
{
    Start = std::max(Start, 0);
    // Tries each position where Sub still fits. An empty Sub matches at once, but a Start beyond
    // Len() gives -1 even then.
    for (int32 Index = Start; Index + Sub.Len() <= Len(); ++Index)
    {
        bool Matches = true;
        for (int32 Offset = 0; Offset < Sub.Len() && Matches; ++Offset)
        {
            Matches = UnitsEqual((*this)[Index + Offset], Sub[Offset], Case);
        }
        if (Matches)
        {
            return Index;
        }
    }
    return -1;
}

bool FString::StartsWith(const FString& Prefix, ESearchCase Case) const
{
    // The length test spares the copy made by Left when the prefix cannot fit. An empty prefix
    // matches.
    return Prefix.Len() <= Len() && Left(Prefix.Len()).Equals(Prefix, Case);
}

FString FString::ToLower() const
{
    FString Result = *this;
    std::transform(Result.Units.begin(), Result.Units.end(), Result.Units.begin(), LowerUnit);
    return Result;
}

std::ostream& operator<<(std::ostream& Stream, const FString& String)
{
    return Stream << String.ToUtf8();
}

namespace StringFormat
{
namespace
{
// Conversion picks the printf form and Argument.Kind picks the field to read, so the type handed
// to snprintf agrees with the pattern even when the letter and the argument differ.
std::string FormatNumber(const std::string& Flags, char Conversion, const FArgument& Argument)
{
    // snprintf cuts longer output at 127 characters.
    char Buffer[128];
    std::string Pattern = "%" + Flags;
    switch (Conversion)
    {
    case 'f':
    case 'g':
    case 'e':
        Pattern += Conversion;
        std::snprintf(Buffer, sizeof(Buffer), Pattern.c_str(),
                      Argument.Kind == FArgument::EKind::Floating ? Argument.Floating
                                                                  : static_cast<double>(Argument.Signed));
        break;
    case 'u':
    case 'x':
    case 'X':
        Pattern += "ll";
        Pattern += Conversion;
        // Signed values pass through 32 bits first, so -1 prints as 4294967295 under %u and
        // ffffffff under %x, not as a 64-bit number.
        std::snprintf(Buffer, sizeof(Buffer), Pattern.c_str(),
                      Argument.Kind == FArgument::EKind::Unsigned
                          ? Argument.Unsigned
                          : static_cast<unsigned long long>(static_cast<uint32>(Argument.Signed)));
        break;
    case 'p':
        std::snprintf(Buffer, sizeof(Buffer), "%p", Argument.Pointer);
        break;
    default: // i, d
        Pattern += "lld";
        // A floating argument is truncated toward zero: 2.9 prints as 2.
        std::snprintf(Buffer, sizeof(Buffer), Pattern.c_str(),
                      Argument.Kind == FArgument::EKind::Unsigned
                          ? static_cast<long long>(Argument.Unsigned)
                          : (Argument.Kind == FArgument::EKind::Floating
                                 ? static_cast<long long>(Argument.Floating)
                                 : Argument.Signed));
        break;
    }
    return Buffer;
}
} // namespace

FString Format(const char* Format, const std::vector<FArgument>& Arguments)
{
    FString Result;
    if (!Format)
    {
        return Result;
    }
    // Literal text waits here as bytes and is converted in one piece; converting byte by byte
    // would break multi-byte UTF-8 characters.
    std::string Pending;
    size_t Next = 0;
    const std::string_view Text(Format);
    for (size_t Index = 0; Index < Text.size(); ++Index)
    {
        if (Text[Index] != '%')
        {
            Pending.push_back(Text[Index]);
            continue;
        }
        if (Index + 1 < Text.size() && Text[Index + 1] == '%')
        {
            Pending.push_back('%');
            ++Index;
            continue;
        }
        // Flags, width and precision: digits, '.', '-', '+', ' ', '0'.
        size_t End = Index + 1;
        while (End < Text.size() &&
               std::string_view("0123456789.-+ ").find(Text[End]) != std::string_view::npos)
        {
            ++End;
        }
        if (End >= Text.size() || std::string_view("sdiufgexXp").find(Text[End]) == std::string_view::npos)
        {
            // Not a known form: the '%' and its flags are kept as text, and the loop resumes at
            // the character that stopped the scan. "%5q" comes out unchanged, and '*' is never
            // taken as a width.
            Pending.append(Text.substr(Index, End - Index));
            Index = End - 1;
            continue;
        }
        const std::string Flags(Text.substr(Index + 1, End - Index - 1));
        const char Conversion = Text[End];
        Index = End;
        // With the arguments used up, the form prints nothing: "a%db" without arguments gives
        // "ab". Surplus arguments are ignored.
        if (Next >= Arguments.size())
        {
            continue;
        }
        const FArgument& Argument = Arguments[Next++];
        // The literal text must go out before the argument to keep the order.
        Result += FString(Pending);
        Pending.clear();
        if (Conversion == 's')
        {
            // Flags have no effect on %s, and an argument that is not text prints as an integer.
            Result += Argument.Kind == FArgument::EKind::Text ? Argument.Text
                                                              : FString(FormatNumber("", 'i', Argument));
        }
        else
        {
            Result += FString(FormatNumber(Flags, Conversion, Argument));
        }
    }
    // Flushes the text after the last printed argument.
    Result += FString(Pending);
    return Result;
}
} // namespace StringFormat
