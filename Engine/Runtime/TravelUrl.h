#pragma once
// FTravelUrl: a map URL, "/Game/Maps/Arena?game=X?Vavad_Max_Frags=20": the map's name, then its options
// from the first '?' on. A URL that starts with '?' names no map: it travels to the current one.

#include "Core/String.h"

struct FTravelUrl
{
    FString Map;
    // "?Key=Value?..." or empty.
    FString Options;

    static FTravelUrl Parse(const FString& Url);
    FString ToString() const { return Map + Options; }

    // The same options without any item of this key (letter case ignored).
    static FString RemoveOption(const FString& Options, const FString& Key);
};
