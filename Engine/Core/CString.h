#pragma once
// Text to number conversions with the C library's rules, shared by configuration values and URL options.

#include "Core/String.h"

class FCString
{
public:
    // Leading whitespace, an optional sign, then as many decimal digits as follow; 0 when there is none.
    // A value beyond the int32 range gives the nearest limit (the C function leaves that undefined).
    static int32 Atoi(const FString& Text);
    // strtof's reading of the text's start (decimal or hexadecimal, inf, nan); 0 when nothing reads.
    static float Atof(const FString& Text);
    // "true", "yes", "on" and "false", "no", "off" in any letter case; otherwise Atoi(Text) != 0.
    static bool ToBool(const FString& Text);
};
