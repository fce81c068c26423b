#pragma once
// FMatchRunner: plays bot matches in one process. It builds the host machine (a listen server with its
// own bot player) and one client machine per further player and per spectator, all on the in-process
// network with the settings' latency, jitter and loss, on the virtual or the wall clock, every machine
// with its own bot. Late players join once the first match is under way. It plays the settings' number
// of matches through the restarts and ends after the last one's pause and reload, once every machine
// has loaded the map again.
//
//   FMatchRunner Runner(Settings);
//   Runner.OnKill = [](const FKillFeedEntry& Entry) { ... };
//   if (!Runner.Start(Error)) ...;
//   while (Runner.StepFrame()) {}
//   const FMatchReport Report = Runner.Finish();
//
// The kill feed is what the host's own controller is told (its EventKillMessage). The trace, when asked
// for, is every machine's script events, remote calls (but the per-frame movement calls), match state
// changes and debug lines, the pawns spawned on the host, and a summary at the end.

#include "Game/Match/KillFeed.h"
#include "Game/Match/MatchSettings.h"
#include "Game/Match/MatchStats.h"
#include "Game/Match/Scoreboard.h"

class FMachine;

#include <functional>
#include <memory>
#include <ostream>
#include <string>

struct FMatchProgress
{
    // The match under way, from 1.
    int32 Match = 1;
    int32 Matches = 1;
    // The host's match state ("WaitingToStart", "InProgress", ...) and its match clock.
    std::string State;
    int32 RemainingSeconds = 0;
    // Seconds since the current match started (0 before it does; during the pause after it, its length).
    double MatchSeconds = 0.0;
    // Kills (deaths with a killer) in the match shown: 0 in its warm-up, its own during the pause after it.
    int32 Kills = 0;
    int64 Frame = 0;
    // Game time since the run began.
    double GameSeconds = 0.0;
};

// One match of the run, as the host saw it.
struct FMatchResult
{
    FScoreboard Board;
    FMatchStats Stats;
    // From its start to its end (or to the end of the run, for a match cut short).
    double Seconds = 0.0;
    bool bEnded = false;
};

struct FMatchReport
{
    // One per match that ended, in order, as the host's player states stood when it ended.
    TArray<FScoreboard> Scoreboards;
    // Every match played, the one under way when the run was cut short last (bEnded false).
    TArray<FMatchResult> Results;
    // The standing when the run stopped (the last match's, or the current one's if it was cut short).
    FScoreboard Final;
    int32 MatchesPlayed = 0;
    bool bCompleted = false;
    int64 Frames = 0;
    double GameSeconds = 0.0;
    // Payload traffic of the client machines, summed over them.
    int32 Clients = 0;
    uint64 ClientBytesReceived = 0;
    uint64 ClientBytesSent = 0;
};

class FMatchRunner
{
public:
    explicit FMatchRunner(const FMatchSettings& InSettings);
    FMatchRunner(const FMatchRunner&) = delete;
    FMatchRunner& operator=(const FMatchRunner&) = delete;
    ~FMatchRunner();

    // Called with each death announced on the host, as it happens.
    std::function<void(const FKillFeedEntry&)> OnKill;
    // Called when a match ends (the host enters WaitingPostMatch), with its number from 1.
    std::function<void(int32 Match, const FScoreboard&)> OnMatchEnded;

    // Writes the trace to Out (which must outlive the runner's run); call before Start.
    void SetTrace(std::ostream* Out);

    // Builds the machines and opens the map on the host; false with the reason when it cannot.
    bool Start(std::string& OutError);
    // Steps every machine one frame; false once the run is over (or was never started).
    bool StepFrame();
    // Steps until the run is over.
    void Run();
    // Ends the run (where it stands, if it is not over), writes the trace's summary and reports.
    FMatchReport Finish();

    FMatchProgress GetProgress() const;
    // The host's machine, and the machine of the player a person flies (null unless the settings ask for
    // one, or before it joined). Their worlds may be read between frames, never changed.
    FMachine* GetHostMachine() const;
    FMachine* GetPersonMachine() const;

    // The players' names, in joining order: "Alpha" (the host's), "Bravo", ...
    static FString GetPlayerName(int32 Index);

private:
    class FImpl;
    FMatchSettings Settings;
    std::unique_ptr<FImpl> Impl;
};
