/*
 * Splits a travel URL at its first '?' into map and options, and filters options by key. Each '?'
 * stays with the item it opens, so ToString gives back the parsed text and kept items join without
 * separators.
 */
#include "Runtime/TravelUrl.h"

FTravelUrl FTravelUrl::Parse(const FString& Url)
{
    const std::u16string& Units = Url.GetUnits();
    const size_t Question = Units.find(u'?');
    FTravelUrl Result;
    if (Question == std::u16string::npos)
    {
        Result.Map = Url;
    }
    else
    {
        Result.Map = FString(Units.substr(0, Question));
        Result.Options = FString(Units.substr(Question));
    }
    return Result;
}

FString FTravelUrl::RemoveOption(const FString& Options, const FString& Key)
{
    const std::u16string& Units = Options.GetUnits();
    FString Kept;
    size_t Start = 0;
    while (Start < Units.size())
    {
        // Searching from Start + 1 skips the item's own '?', so every turn moves forward.
        size_t End = Units.find(u'?', Start + 1);
        if (End == std::u16string::npos)
        {
            End = Units.size();
        }
        // An item with its leading '?'.
        const std::u16string Item = Units.substr(Start, End - Start);
        const size_t KeyStart = Item.empty() || Item[0] != u'?' ? 0 : 1;
        const size_t Equals = Item.find(u'=', KeyStart);
        // Removing "game" from "?game=X?Restart" drops the first item; the second has no '=', so
        // all of "Restart" is its key, and "?Restart" remains.
        const FString ItemKey(
            Item.substr(KeyStart, Equals == std::u16string::npos ? std::u16string::npos : Equals - KeyStart));
        if (!ItemKey.Equals(Key, ESearchCase::IgnoreCase))
        {
            Kept += FString(Item);
        }
        Start = End;
    }
    return Kept;
}
