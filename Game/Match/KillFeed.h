#pragma once
// The kill feed: one line per death announced, stamped with the match clock (the whole seconds since the
// match started, as the host counts them and every machine reads them): "[02:13] Bravo killed Delta with
// plasma"; a death without a killer says what killed the ship: "[02:20] Echo left the arena",
// "[02:31] Echo ran out of oxygen", else "[02:40] Echo died".

#include "Core/String.h"

#include <string>

// What ended a ship that nobody shot down.
enum class ESuicideCause : uint8
{
    Unknown,
    // It stayed outside the arena past the grace time.
    LeftArena,
    // It suffocated.
    OutOfOxygen,
};

struct FKillFeedEntry
{
    // Seconds since the match started, on the match clock.
    double MatchSeconds = 0.0;
    int32 KillerId = -1;
    FString KillerName;
    int32 VictimId = -1;
    FString VictimName;
    int32 WeaponType = -1;
    bool bSuicide = false;
    // For a suicide, as far as the machine that saw it could tell.
    ESuicideCause SuicideCause = ESuicideCause::Unknown;

    bool operator==(const FKillFeedEntry&) const = default;
};

// "laser", "plasma", "gatling", "tesla"; "weapon N" for any other code.
std::string GetWeaponName(int32 WeaponType);
// "[MM:SS]" from whole seconds (minutes keep growing past 99).
std::string FormatMatchClock(double Seconds);
// The line as the feed shows it, names as UTF-8.
std::string FormatKillFeedLine(const FKillFeedEntry& Entry);
