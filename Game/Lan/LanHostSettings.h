#pragma once
// FLanHostSettings: what `kaz host` is asked for: the match it announces, its options, its port, how
// many matches it plays, where its trace goes.

#include "Core/String.h"
#include "Net/EnetEndpoint.h"

#include <optional>
#include <string>

struct FLanHostSettings
{
    // The name the beacon announces.
    FString Name = "KAZ";
    // Most players the match takes (the host's own included): the URL option "Vavad_Players_Count".
    int32 MaxPlayers = 16;
    // Round length in whole minutes and kill limit; absent, the game mode's own defaults hold.
    std::optional<int32> GameMinutes;
    std::optional<int32> MaxFrags;
    uint16 Port = DefaultGamePort;
    bool bAdvertise = true;
    // Players (the host's own included, spectators not) the first match waits for in its warm-up; 1 starts
    // it at once.
    int32 WaitPlayers = 1;
    // Matches played through the restarts before the host stops; 0 plays until it is told to stop.
    int32 Matches = 0;
    // The JSON Lines trace of this machine; empty writes none.
    std::string TracePath;
    // A client silent this long is dropped.
    double TimeoutSeconds = 10.0;
    FString Map = "/Game/Maps/Arena";
    // The host's own player.
    FString PlayerName = "Host";
    // Bot pilots that join the host from its own process and take places of the match, after the host's
    // own player: at most MaxPlayers - 1.
    int32 Bots = 0;
    // Seeds the host's runtime and its bot.
    uint32 Seed = 1;

    // The most a match takes, as many as a bot match plays.
    static constexpr int32 MaxMaxPlayers = 16;
    static constexpr int32 MaxMinutes = 24 * 60;
    static constexpr int32 MaxMatches = 1000;

    // Empty when the settings can be played; otherwise what is wrong, in one line.
    std::string Check() const;
    // The map URL the host opens.
    FString GetUrl() const;
};
