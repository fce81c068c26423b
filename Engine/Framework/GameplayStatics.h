#pragma once
// UGameplayStatics: the URL option helpers. An option list reads "?Key=Value?Flag?Other=1": items
// separated by '?', each a key alone or a key, an equals sign and a value (the first '=' splits; the
// value may hold more). Keys compare without regard to letter case; the first item with the key wins. An
// empty key names nothing. Any text is accepted: nothing here fails on what a joining machine sends.

#include "Object/BlueprintFunctionLibrary.h"

class UGameplayStatics : public UBlueprintFunctionLibrary
{
    KAZ_DECLARE_CLASS(UGameplayStatics, UBlueprintFunctionLibrary)

public:
    // The value of the first item with Key; empty when there is none or it has no value.
    static FString ParseOption(const FString& Options, const FString& Key);
    // Whether an item names Key, with or without a value.
    static bool HasOption(const FString& Options, const FString& Key);
    // The value of Key read as a decimal integer with the C library's rules (leading whitespace and
    // sign, then the leading digits; 0 when there are none; beyond the int32 range, the nearest limit);
    // DefaultValue when the key is missing or its value is empty.
    static int32 GetIntOption(const FString& Options, const FString& Key, int32 DefaultValue);
    // Splits one item "Key=Value" at its first '='; false when it holds none.
    static bool GetKeyValue(const FString& Pair, FString& OutKey, FString& OutValue);
};
