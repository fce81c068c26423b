/*
 * Reads options out of a URL's option text. VisitOptions cuts the text into items and hands each
 * keyed one to a callback until the callback accepts one; ParseOption and HasOption are both built
 * on that walk, and GetIntOption on ParseOption. GetKeyValue stands apart and splits a single
 * item.
 */
#include "Framework/GameplayStatics.h"

#include "Core/CString.h"

KAZ_IMPLEMENT_ABSTRACT_CLASS(UGameplayStatics)

namespace
{
// Calls Visit(Key, Value, bHasValue) for each item until it answers true; true when one did.
template <typename F> bool VisitOptions(const FString& Options, F&& Visit)
{
    const std::u16string& Units = Options.GetUnits();
    size_t Start = 0;
    // The bound includes size() so that empty text, or text ending in '?', yields one last empty
    // item, which the key check skips. The final item sets Start to size() + 1, which ends the
    // loop.
    while (Start <= Units.size())
    {
        size_t End = Units.find(u'?', Start);
        if (End == std::u16string::npos)
        {
            End = Units.size();
        }
        // A view into the caller's string, without a copy; Key and Value point into it too, so a
        // visitor must copy what it keeps.
        const std::u16string_view Item(Units.data() + Start, End - Start);
        const size_t Equals = Item.find(u'=');
        // Without an '=' Equals is npos and the whole item becomes the key. "Name=A=B" gives key
        // "Name" and value "A=B".
        const std::u16string_view Key = Item.substr(0, Equals);
        const std::u16string_view Value =
            Equals == std::u16string_view::npos ? std::u16string_view() : Item.substr(Equals + 1);
        if (!Key.empty() && Visit(Key, Value, Equals != std::u16string_view::npos))
        {
            return true;
        }
        Start = End + 1;
    }
    return false;
}

bool SameKey(std::u16string_view Key, const FString& Wanted)
{
    return FString(std::u16string(Key)).Equals(Wanted, ESearchCase::IgnoreCase);
}
} // namespace

FString UGameplayStatics::ParseOption(const FString& Options, const FString& Key)
{
    FString Found;
    if (Key.IsEmpty())
    {
        return Found;
    }
    VisitOptions(Options,
                 [&](std::u16string_view ItemKey, std::u16string_view Value, bool)
                 {
                     if (!SameKey(ItemKey, Key))
                     {
                         return false;
                     }
                     // The first match ends the walk even with an empty value: "?Name=?Name=Bob"
                     // gives an empty result for Name.
                     Found = FString(std::u16string(Value));
                     return true;
                 });
    return Found;
}

bool UGameplayStatics::HasOption(const FString& Options, const FString& Key)
{
    return !Key.IsEmpty() && VisitOptions(Options, [&](std::u16string_view ItemKey, std::u16string_view, bool)
                                          { return SameKey(ItemKey, Key); });
}

int32 UGameplayStatics::GetIntOption(const FString& Options, const FString& Key, int32 DefaultValue)
{
    const FString Value = ParseOption(Options, Key);
    // "?Max=" and "?Max" both give DefaultValue, while "?Max=abc" gives 0.
    return Value.IsEmpty() ? DefaultValue : FCString::Atoi(Value);
}

bool UGameplayStatics::GetKeyValue(const FString& Pair, FString& OutKey, FString& OutValue)
{
    const std::u16string& Units = Pair.GetUnits();
    const size_t Equals = Units.find(u'=');
    if (Equals == std::u16string::npos)
    {
        // OutKey and OutValue keep their old contents here.
        return false;
    }
    OutKey = FString(Units.substr(0, Equals));
    OutValue = FString(Units.substr(Equals + 1));
    return true;
}
