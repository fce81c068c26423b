/*
 * Builds the feed's text: a clock stamp, then either the victim's own end or killer, victim and
 * weapon.
 */
#include "Game/Match/KillFeed.h"

#include <cmath>
#include <cstdio>

std::string GetWeaponName(int32 WeaponType)
{
    static const char* const Names[] = {"laser", "plasma", "gatling", "tesla"};
    if (WeaponType >= 0 && WeaponType < 4)
    {
        return Names[WeaponType];
    }
    return "weapon " + std::to_string(WeaponType);
}

std::string FormatMatchClock(double Seconds)
{
    // The checks keep NaN, infinities and negative times away from the integer cast and show them
    // as [00:00]; 133.9 is cut to 133 and shows as [02:13].
    const long long Whole = std::isfinite(Seconds) && Seconds > 0.0 ? static_cast<long long>(Seconds) : 0;
    char Text[32];
    std::snprintf(Text, sizeof(Text), "[%02lld:%02lld]", Whole / 60, Whole % 60);
    return Text;
}

std::string FormatKillFeedLine(const FKillFeedEntry& Entry)
{
    const std::string Clock = FormatMatchClock(Entry.MatchSeconds);
    if (Entry.bSuicide)
    {
        switch (Entry.SuicideCause)
        {
        case ESuicideCause::LeftArena:
            return Clock + " " + Entry.VictimName.ToUtf8() + " left the arena";
        case ESuicideCause::OutOfOxygen:
            return Clock + " " + Entry.VictimName.ToUtf8() + " ran out of oxygen";
        // Unknown leaves the switch for the plain "died" line below.
        case ESuicideCause::Unknown:
            break;
        }
        return Clock + " " + Entry.VictimName.ToUtf8() + " died";
    }
    return Clock + " " + Entry.KillerName.ToUtf8() + " killed " + Entry.VictimName.ToUtf8() + " with " +
           GetWeaponName(Entry.WeaponType);
}
