/*
 * Validates the settings of a run and turns them into the URL text that the host and the joining
 * machines use. Check() reports the first setting it finds out of range, and its tests run in an
 * order that lets a later one rely on an earlier one. The URL builders check nothing themselves,
 * so Check() belongs before them.
 */
#include "Game/Match/MatchSettings.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace
{
// NaN and the infinities are refused; both ends, 0 and MaxDelayMs, are allowed.
bool IsDelay(double Milliseconds)
{
    return std::isfinite(Milliseconds) && Milliseconds >= 0.0 && Milliseconds <= FMatchSettings::MaxDelayMs;
}
} // namespace

std::string FMatchSettings::Check() const
{
    if (Players < 1 || Players > MaxPlayers)
    {
        return "players must be 1 to " + std::to_string(MaxPlayers);
    }
    if (Spectators < 0 || Spectators > MaxSpectators)
    {
        return "spectators must be 0 to " + std::to_string(MaxSpectators);
    }
    // The host's own player is there from the start.
    if (LatePlayers < 0 || LatePlayers > Players - 1)
    {
        // Players is at least 1 by now, so the upper bound cannot fall below 0: of 4 players up to
        // 3 may be late, of 1 player none.
        return "late players must be 0 to " + std::to_string(Players - 1) + " (the clients' players)";
    }
    // An absent value passes; the range binds only a value that was given.
    if (GameMinutes && (*GameMinutes < 1 || *GameMinutes > MaxMinutes))
    {
        return "time must be 1 to " + std::to_string(MaxMinutes) + " minutes";
    }
    if (MaxFrags && *MaxFrags < 0)
    {
        return "frags must be 0 (no limit) or more";
    }
    if (!IsDelay(LatencyMs) || !IsDelay(JitterMs))
    {
        return "latency and jitter must be 0 to 10000 ms";
    }
    if (!std::isfinite(LossPercent) || LossPercent < 0.0 || LossPercent > 100.0)
    {
        return "loss must be 0 to 100 percent";
    }
    if (!std::isfinite(FrameSeconds) || FrameSeconds < MinFrameSeconds || FrameSeconds > MaxFrameSeconds)
    {
        return "a frame must last 1 to 1000 ms";
    }
    if (Matches < 1 || Matches > MaxMatches)
    {
        return "matches must be 1 to " + std::to_string(MaxMatches);
    }
    if (Threads < 1 || Threads > MaxThreads)
    {
        return "threads must be 1 to " + std::to_string(MaxThreads);
    }
    return {};
}

int32 FMatchSettings::DefaultThreads()
{
    // hardware_concurrency may not know (0).
    const int32 Cores = static_cast<int32>(std::thread::hardware_concurrency());
    // A reported 0 becomes 1, 6 stays 6 and 32 becomes 8.
    return std::clamp(Cores, 1, 8);
}

FString FMatchSettings::GetHostUrl(const FString& HostPlayerName) const
{
    // Spectators take places in the count too: 4 players and 2 spectators give
    // ?Vavad_Players_Count=6.
    FString Url = Map + FString::Printf("?Vavad_Players_Count=%i", Players + Spectators);
    if (GameMinutes)
    {
        Url += FString::Printf("?Vavad_Game_Time=%i", *GameMinutes);
    }
    // Presence is tested, not the value, so an explicit limit of 0 is still written out.
    if (MaxFrags)
    {
        Url += FString::Printf("?Vavad_Max_Frags=%i", *MaxFrags);
    }
    return Url + "?Vavad_Name=" + HostPlayerName;
}

FString FMatchSettings::GetJoinOptions(const FString& PlayerName, bool bSpectator)
{
    FString Options = "?Vavad_Name=" + PlayerName;
    if (bSpectator)
    {
        Options += "?Vavad_Spectator";
    }
    return Options;
}
