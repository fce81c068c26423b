#pragma once
// FString: the engine string, a sequence of UTF-16 code units.
//
// Conversions from and to UTF-8 here are the ordinary ones used for program text, logs and files of our
// own (surrogate pairs combined, malformed input replaced by U+FFFD). Protocols with their own rules for
// converting names encode those rules themselves.

#include "Core/Types.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

class FString
{
public:
    FString() = default;
    // From UTF-8 text; implicit so that literals read naturally: FString Name = "Ship";
    FString(const char* Utf8);
    FString(const std::string& Utf8);
    FString(const TCHAR* Units);
    FString(std::u16string Units);

    static FString FromUtf8(std::string_view Utf8);
    // Builds a string of exactly these code units, including any embedded U+0000.
    static FString FromUnits(const TCHAR* Units, int32 Count);

    std::string ToUtf8() const;

    int32 Len() const { return static_cast<int32>(Units.size()); }
    bool IsEmpty() const { return Units.empty(); }

    // Null-terminated code units, as the engine's operator* gives them.
    const TCHAR* operator*() const { return Units.c_str(); }
    const std::u16string& GetUnits() const { return Units; }
    std::u16string& GetUnitsMutable() { return Units; }

    TCHAR operator[](int32 Index) const;

    FString& operator+=(const FString& Other);
    FString& operator+=(TCHAR Unit);

    friend FString operator+(FString Left, const FString& Right) { return Left += Right; }
    friend bool operator==(const FString& Left, const FString& Right) { return Left.Units == Right.Units; }
    friend bool operator!=(const FString& Left, const FString& Right) { return !(Left == Right); }
    friend bool operator<(const FString& Left, const FString& Right) { return Left.Units < Right.Units; }

    bool Equals(const FString& Other, ESearchCase Case = ESearchCase::CaseSensitive) const;

    // The first Count code units (all of them when Count is larger, none when it is negative).
    FString Left(int32 Count) const;
    // Count code units from Start, clamped to the string.
    FString Mid(int32 Start, int32 Count = INT32_MAX) const;

    // Index of the first occurrence of Sub at or after Start, or -1. An empty Sub is found at Start.
    int32 Find(const FString& Sub, ESearchCase Case = ESearchCase::IgnoreCase, int32 Start = 0) const;
    bool Contains(const FString& Sub, ESearchCase Case = ESearchCase::IgnoreCase) const
    {
        return Find(Sub, Case) != -1;
    }
    bool StartsWith(const FString& Prefix, ESearchCase Case = ESearchCase::IgnoreCase) const;

    // Lower-cases each code unit on its own (towlower), as case-insensitive comparisons do.
    FString ToLower() const;

    // printf-style formatting of the forms log lines use: %s (FString or const char*), %i / %d, %u, %p,
    // %f (with optional precision), %%. Arguments are passed as they are; see Core/String.cpp.
    template <typename... Args> static FString Printf(const char* Format, const Args&... Arguments);

private:
    std::u16string Units;
};

std::ostream& operator<<(std::ostream& Stream, const FString& String);

#include "Core/StringFormat.h"
