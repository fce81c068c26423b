/*
 * Prepares floats and doubles for JSON output.
 */
#include "Game/Match/JsonNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

double MatchJson::FloatNumber(float Value)
{
    if (!std::isfinite(Value))
    {
        return 0.0;
    }
    char Text[64];
    // to_chars writes no terminator, so one byte is kept back for strtod, which needs it.
    const std::to_chars_result Written = std::to_chars(Text, Text + sizeof(Text) - 1, Value);
    *Written.ptr = '\0';
    return std::strtod(Text, nullptr);
}

double MatchJson::DoubleNumber(double Value)
{
    return std::isfinite(Value) ? Value : 0.0;
}
