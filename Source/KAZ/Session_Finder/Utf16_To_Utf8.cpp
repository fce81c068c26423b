/*
 * Turns UTF-16 units into bytes one by one, choosing one, two or three bytes by the unit's value
 * once the zero and question-mark cases are dealt with.
 */
#include "Session_Finder/Utf16_To_Utf8.h"

namespace
{
bool Is_Written_As_Question_Mark(char16_t Unit)
{
    switch (Unit)
    {
    case 0xFFFE:
    case 0xFFFF:
    case 0xD800:
    case 0xDB7F:
    case 0xDB80:
    case 0xDBFF:
    case 0xDC00:
    case 0xDF80:
    case 0xDFFF:
        return true;
    default:
        return false;
    }
}
} // namespace

std::string Utf16_To_Utf8(const FString& Text)
{
    std::string Bytes;
    Bytes.reserve(static_cast<size_t>(Text.Len()));
    for (const char16_t Unit : Text.GetUnits())
    {
        if (Unit == 0)
        {
            break;
        }
        // Must come before the range tests: these units are all above 0x7FF and would otherwise
        // become three bytes.
        if (Is_Written_As_Question_Mark(Unit))
        {
            Bytes.push_back('?');
        }
        else if (Unit < 0x80)
        {
            Bytes.push_back(static_cast<char>(Unit));
        }
        else if (Unit < 0x800)
        {
            Bytes.push_back(static_cast<char>(0xC0 | (Unit >> 6)));
            Bytes.push_back(static_cast<char>(0x80 | (Unit & 0x3F)));
        }
        else
        {
            // Splits the 16 bits as 4, 6 and 6: 0x20AC gives 0xE2 0x82 0xAC.
            Bytes.push_back(static_cast<char>(0xE0 | (Unit >> 12)));
            Bytes.push_back(static_cast<char>(0x80 | ((Unit >> 6) & 0x3F)));
            Bytes.push_back(static_cast<char>(0x80 | (Unit & 0x3F)));
        }
    }
    return Bytes;
}
