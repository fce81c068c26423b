/*
 * Measures, cuts and pads UTF-8 text by the columns it takes on a terminal. Each public function
 * relies on the same two steps: NextCharacter() decodes one character and says how many bytes it
 * used, and ColumnsOf() looks its width up in two range tables. Bytes that do not decode are
 * stepped over one at a time, so malformed text is still measured to its end.
 */
#include "Game/Match/TextColumns.h"

#include <algorithm>
#include <iterator>

namespace
{
// Both ends belong to the range; a single character has First equal to Last.
struct FRange
{
    char32_t First, Last;
};

// Combining marks and zero-width characters.
constexpr FRange ZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD},   {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},   {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064},   {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// East Asian wide and full-width characters, and the emoji blocks.
constexpr FRange Wide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F5},   {0x26FA, 0x26FD},   {0x2705, 0x2705},
    {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x2753, 0x2755},   {0x2795, 0x2797},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB},
    {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Binary search that needs the table in ascending order without overlaps, so a new range must go
// in at its sorted place.
template <size_t N> bool InRanges(const FRange (&Ranges)[N], char32_t Character)
{
    // Finds the first range that starts after the character, so only the one before it can contain
    // it. For U+4E2D that is the range from 0xA000, and the one before, 0x4E00 to 0x9FFF, holds
    // it.
    const FRange* Found =
        std::upper_bound(std::begin(Ranges), std::end(Ranges), Character,
                         [](char32_t Value, const FRange& Range) { return Value < Range.First; });
    return Found != std::begin(Ranges) && Character <= std::prev(Found)->Last;
}

int32 ColumnsOf(char32_t Character)
{
    if (InRanges(ZeroWidth, Character))
    {
        return 0;
    }
    return InRanges(Wide, Character) ? 2 : 1;
}

// The character that starts at Index, and how many bytes it takes; a byte that starts no valid
// character counts as one character of its own.
char32_t NextCharacter(std::string_view Utf8, size_t Index, size_t& OutBytes)
{
    const auto Byte = static_cast<unsigned char>(Utf8[Index]);
    // The lead byte's high bits give the length: 0xE4 starts with 1110 and means 3 bytes. A
    // continuation byte matches no pattern and gives 0.
    size_t Count = Byte < 0x80           ? 1
                   : (Byte >> 5) == 0x6  ? 2
                   : (Byte >> 4) == 0xE  ? 3
                   : (Byte >> 3) == 0x1E ? 4
                                         : 0;
    // The second test also catches a sequence cut short by the end of the text, before any byte
    // past it is read.
    if (Count == 0 || Index + Count > Utf8.size())
    {
        OutBytes = 1;
        return Byte;
    }
    // The mask strips the length bits, leaving 0x0F for 3 bytes. E4 B8 AD then builds up as 0x4,
    // 0x138 and 0x4E2D, six bits per continuation byte.
    char32_t Character = Count == 1 ? Byte : Byte & (0x7F >> Count);
    for (size_t Next = 1; Next < Count; ++Next)
    {
        const auto Continuation = static_cast<unsigned char>(Utf8[Index + Next]);
        // Only the lead byte is used up here, so the next call starts at the byte that broke the
        // sequence and can still decode it.
        if ((Continuation & 0xC0) != 0x80)
        {
            OutBytes = 1;
            return Byte;
        }
        Character = (Character << 6) | (Continuation & 0x3F);
    }
    OutBytes = Count;
    return Character;
}
} // namespace

int32 CountTextColumns(std::string_view Utf8)
{
    int32 Columns = 0;
    // Bytes is set in the body before the step uses it, and is at least 1, so the loop always
    // moves on.
    for (size_t Index = 0, Bytes = 0; Index < Utf8.size(); Index += Bytes)
    {
        Columns += ColumnsOf(NextCharacter(Utf8, Index, Bytes));
    }
    return Columns;
}

std::string FitTextColumns(std::string_view Utf8, int32 Columns)
{
    int32 Used = 0;
    size_t Index = 0;
    for (size_t Bytes = 0; Index < Utf8.size(); Index += Bytes)
    {
        const int32 Width = ColumnsOf(NextCharacter(Utf8, Index, Bytes));
        // A wide character that would straddle the limit is left out whole: two wide ones cut to 3
        // columns leave one, 2 columns wide. Zero-width marks after the last character that fits
        // are kept, as they add nothing.
        if (Used + Width > Columns)
        {
            break;
        }
        Used += Width;
    }
    return std::string(Utf8.substr(0, Index));
}

std::string PadTextColumns(std::string_view Utf8, int32 Columns)
{
    std::string Padded(Utf8);
    // Without the floor at 0, a text wider than Columns would turn a negative count into a huge
    // size_t.
    Padded.append(static_cast<size_t>(std::max(0, Columns - CountTextColumns(Utf8))), ' ');
    return Padded;
}
