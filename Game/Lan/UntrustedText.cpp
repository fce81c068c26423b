/*
 * Rewrites received text for display, character by character. The UTF-8 entry decodes bytes and
 * the UTF-16 one joins surrogate pairs; both send ordinary characters through AppendShown, which
 * escapes or encodes them. Input that forms no character is written as a visible escape rather
 * than dropped, and since backslashes are doubled, a typed \x1b stays distinct from an escaped
 * control character.
 */
#include "Game/Lan/UntrustedText.h"

#include <cstdio>

namespace
{
bool IsHighSurrogate(char32_t Unit)
{
    return Unit >= 0xD800 && Unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t Unit)
{
    return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

bool IsControl(char32_t Character)
{
    return Character < 0x20 || (Character >= 0x7F && Character <= 0x9F);
}

void AppendEscape(std::string& Out, const char* Format, char32_t Unit)
{
    char Escaped[8];
    std::snprintf(Escaped, sizeof(Escaped), Format, static_cast<unsigned>(Unit));
    Out += Escaped;
}

void AppendUtf8(std::string& Out, char32_t Character)
{
    if (Character < 0x80)
    {
        Out += static_cast<char>(Character);
    }
    else if (Character < 0x800)
    {
        Out += static_cast<char>(0xC0 | (Character >> 6));
        Out += static_cast<char>(0x80 | (Character & 0x3F));
    }
    else if (Character < 0x10000)
    {
        Out += static_cast<char>(0xE0 | (Character >> 12));
        Out += static_cast<char>(0x80 | ((Character >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Character & 0x3F));
    }
    else
    {
        Out += static_cast<char>(0xF0 | (Character >> 18));
        Out += static_cast<char>(0x80 | ((Character >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Character >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Character & 0x3F));
    }
}
// A character that is shown: the backslash and the control characters escaped, the rest as UTF-8.
void AppendShown(std::string& Out, char32_t Character)
{
    if (Character == U'\\')
    {
        Out += "\\\\";
    }
    else if (IsControl(Character))
    {
        AppendEscape(Out, "\\x%02x", Character);
    }
    else
    {
        AppendUtf8(Out, Character);
    }
}

// The character of a well-formed UTF-8 sequence at Index (no overlong form, no surrogate, nothing
// past U+10FFFF) and its length; 0 when the bytes there form none.
size_t DecodeWellFormed(std::string_view Utf8, size_t Index, char32_t& OutCharacter)
{
    const auto Lead = static_cast<unsigned char>(Utf8[Index]);
    // The lead byte's top bits give the length; a continuation byte such as 0x80 fits no pattern
    // and gives 0.
    const size_t Length = Lead < 0x80           ? 1
                          : (Lead >> 5) == 0x6  ? 2
                          : (Lead >> 4) == 0xE  ? 3
                          : (Lead >> 3) == 0x1E ? 4
                                                : 0;
    // A sequence cut off by the end of the text is refused before a byte past it is read.
    if (Length == 0 || Index + Length > Utf8.size())
    {
        return 0;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E7 81 AB
    // starts as 7, becomes 0x1C1 and ends as 0x706B.
    char32_t Character = Length == 1 ? Lead : Lead & (0x7F >> Length);
    for (size_t Next = 1; Next < Length; ++Next)
    {
        const auto Byte = static_cast<unsigned char>(Utf8[Index + Next]);
        if ((Byte & 0xC0) != 0x80)
        {
            return 0;
        }
        Character = (Character << 6) | (Byte & 0x3F);
    }
    // Indexed by length, the smallest value that needs that many bytes: C0 AF decodes to 0x2F,
    // below 0x80, and is refused as overlong.
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (Character < Smallest[Length] || Character > 0x10FFFF || (Character >= 0xD800 && Character <= 0xDFFF))
    {
        return 0;
    }
    OutCharacter = Character;
    return Length;
}
} // namespace

std::string EscapeUntrustedUtf8(std::string_view Utf8)
{
    std::string Shown;
    Shown.reserve(Utf8.size());
    for (size_t Index = 0; Index < Utf8.size();)
    {
        char32_t Character = 0;
        if (const size_t Length = DecodeWellFormed(Utf8, Index, Character))
        {
            AppendShown(Shown, Character);
            Index += Length;
        }
        else
        {
            AppendEscape(Shown, "\\x%02x", static_cast<unsigned char>(Utf8[Index]));
            // Only one byte is passed over, so a well-formed character right after a broken one is
            // still found.
            ++Index;
        }
    }
    return Shown;
}

std::string EscapeUntrustedText(const FString& Text)
{
    const auto& Units = Text.GetUnits();
    std::string Shown;
    Shown.reserve(Units.size());
    for (size_t Index = 0; Index < Units.size(); ++Index)
    {
        const char32_t Unit = Units[Index];
        if (IsHighSurrogate(Unit) && Index + 1 < Units.size() && IsLowSurrogate(Units[Index + 1]))
        {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A pair always lands above
            // U+FFFF, so it needs no test for backslash or control characters.
            AppendUtf8(Shown, 0x10000 + ((Unit - 0xD800) << 10) + (Units[Index + 1] - 0xDC00));
            ++Index;
        }
        else if (IsHighSurrogate(Unit) || IsLowSurrogate(Unit))
        {
            AppendEscape(Shown, "\\u%04x", Unit);
        }
        else
        {
            AppendShown(Shown, Unit);
        }
    }
    return Shown;
}
