/*
 * Turns text into an int32, float or bool without reporting failure: text that does not read gives
 * 0 or false. Atoi walks the UTF-16 units itself, Atof hands a UTF-8 copy to the C library, and
 * ToBool tries its words before falling back to Atoi.
 */
#include "Core/CString.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace
{
bool IsCSpace(TCHAR Unit)
{
    return Unit == u' ' || (Unit >= u'\t' && Unit <= u'\r');
}
} // namespace

int32 FCString::Atoi(const FString& Text)
{
    const std::u16string& Units = Text.GetUnits();
    size_t Index = 0;
    while (Index < Units.size() && IsCSpace(Units[Index]))
    {
        ++Index;
    }
    bool bNegative = false;
    if (Index < Units.size() && (Units[Index] == u'+' || Units[Index] == u'-'))
    {
        bNegative = Units[Index] == u'-';
        ++Index;
    }
    // Accumulated as a magnitude that stops growing just past the int32 range.
    constexpr int64 Limit = static_cast<int64>(std::numeric_limits<int32>::max()) + 1;
    // Cutting back after each digit keeps the int64 from overflowing however long the number is:
    // from 2147483648 the next step reaches at most 21474836489.
    int64 Magnitude = 0;
    for (; Index < Units.size() && Units[Index] >= u'0' && Units[Index] <= u'9'; ++Index)
    {
        Magnitude = std::min<int64>(Magnitude * 10 + (Units[Index] - u'0'), Limit);
    }
    const int64 Value = bNegative ? -Magnitude : Magnitude;
    // Limit is one past the int32 maximum so that "-2147483648" survives; without the sign it
    // comes down to 2147483647.
    return static_cast<int32>(
        std::clamp<int64>(Value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

float FCString::Atof(const FString& Text)
{
    const std::string Utf8 = Text.ToUtf8();
    return std::strtof(Utf8.c_str(), nullptr);
}

bool FCString::ToBool(const FString& Text)
{
    for (const char* Word : {"true", "yes", "on"})
    {
        if (Text.Equals(Word, ESearchCase::IgnoreCase))
        {
            return true;
        }
    }
    for (const char* Word : {"false", "no", "off"})
    {
        if (Text.Equals(Word, ESearchCase::IgnoreCase))
        {
            return false;
        }
    }
    // "2" and "-1" are true; "0.5" is false, since Atoi stops at the point.
    return Atoi(Text) != 0;
}
