#pragma once
// FMatchSettings: everything that shapes one run of bot matches in one process: who plays, how the
// network between the machines behaves, how long and how many matches, which clock, which seed.
// Check() says what is wrong with a set of settings before anything is built.

#include "Core/String.h"
#include "Runtime/RuntimeClock.h"

#include <optional>
#include <string>

struct FMatchSettings
{
    // Players, the host's own player included; each plays on its own machine.
    int32 Players = 4;
    // Further machines that join as spectators; they never die and never score.
    int32 Spectators = 0;
    // How many of the clients' players join only once the first match has started.
    int32 LatePlayers = 0;
    // Round length in whole minutes and kill limit (0: none); absent, the game mode's own defaults hold.
    std::optional<int32> GameMinutes;
    std::optional<int32> MaxFrags;

    // Every one-way link between a client and the host.
    double LatencyMs = 30.0;
    double JitterMs = 5.0;
    double LossPercent = 1.0;

    // The map every match is played on.
    FString Map = "/Game/Maps/Arena";

    uint32 Seed = 0;
    // Matches played in a row through the restarts; the run ends after the last one's pause and reload.
    int32 Matches = 1;
    // The wall clock instead of the virtual clock.
    bool bRealtime = false;
    // The length of a game frame: the virtual clock's step, and the pace of a real-time loop.
    double FrameSeconds = FRuntimeClock::DefaultStepSeconds;
    // A person flies the first client's player (the second player) instead of a bot: its controls come
    // from outside the runner, through that player's controller, before each frame.
    bool bPersonFlies = false;
    // Threads that step the client machines of a frame (the host steps first, on the caller's thread).
    // The match is the same whatever the count.
    int32 Threads = DefaultThreads();

    static constexpr int32 MaxPlayers = 16;
    static constexpr int32 MaxSpectators = 8;
    static constexpr int32 MaxMinutes = 24 * 60;
    static constexpr int32 MaxMatches = 1000;
    static constexpr double MaxDelayMs = 10000.0;
    static constexpr double MinFrameSeconds = 0.001;
    static constexpr double MaxFrameSeconds = 1.0;
    static constexpr int32 MaxThreads = 64;

    // The machine's cores, at most 8.
    static int32 DefaultThreads();

    // Empty when the settings can be played; otherwise what is wrong, in one line.
    std::string Check() const;

    // The host's map URL: the map with the match options and the host's own player's name.
    FString GetHostUrl(const FString& HostPlayerName) const;
    // The URL options a machine joins with (its player's name, the spectator marker).
    static FString GetJoinOptions(const FString& PlayerName, bool bSpectator);
};
