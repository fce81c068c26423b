#pragma once
// FMatchRecorder: watches the machines of a match run. It hears every machine's script events, remote
// calls and debug lines as they are recorded, notices each machine's new worlds and match state
// changes, and sees the pawns spawned on the host; it hands all of it to the trace writer (when there
// is one) in the order it happened, and tells the runner about the host's kill feed and match states.
//
// A machine's match state is read from its game state: on the server as the game mode sets it, on a
// client (whose copy changes by replication) before anything else is written for that machine and at
// the end of every frame, so a change shows before the events it caused.
//
// Machines stepped side by side must not write into one stream: with HoldLinesPerMachine, each machine's
// lines are held apart and written out, machine by machine in the order they were watched, by
// WriteHeldLines (which AfterFrame and StopWatching also call). Stepped one after the other, machines
// write in that same order, so the trace is the same either way.

#include "Framework/MatchState.h"
#include "Game/Match/KillFeed.h"
#include "Game/Match/MatchTraceWriter.h"
#include "Object/WeakObjectPtr.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AActor;
class ABaseProjectile;
class AGameState;
class FMachine;
class UObject;
class UWorld;

class FMatchRecorder
{
public:
    // Writer may be null: nothing is traced, the callbacks still come.
    explicit FMatchRecorder(FMatchTraceWriter* InWriter);
    FMatchRecorder(const FMatchRecorder&) = delete;
    FMatchRecorder& operator=(const FMatchRecorder&) = delete;
    ~FMatchRecorder();

    // Called with each death announced to the player of a machine whose kill feed is reported, as it is
    // announced there, stamped with the match clock that machine reads then (the game state's
    // ElapsedTime, the same on every machine for the same kill).
    std::function<void(const FKillFeedEntry&)> OnKill;
    // Called with each shot fired on the host (a laser's pair of projectiles is one shot): the shooter's
    // player id and the weapon type.
    std::function<void(int32 ShooterId, int32 WeaponType)> OnShot;
    // Called when a machine's match state changes (the first state a world shows counts as a change).
    std::function<void(FMachine& Machine, MatchState::Type State)> OnMatchState;

    // Holds each machine's lines apart until WriteHeldLines; call before the first Watch.
    void HoldLinesPerMachine() { bHoldLines = true; }
    // Writes the lines held for every machine, in the order the machines were watched.
    void WriteHeldLines();

    // Starts watching a machine; the host's pawns spawned are traced; the kill feed is reported to OnKill
    // when bReportKills.
    void Watch(FMachine& Machine, bool bHost, bool bReportKills);
    // Stops every observer this recorder set.
    void StopWatching();

    // End of a runtime frame: looks at every watched machine.
    void AfterFrame();

    // How many worlds a machine has had since it was watched (1 once it has its first).
    int32 GetWorldsSeen(const FMachine& Machine) const;
    // Whether the machine's current world has a game state, and its match state.
    std::optional<MatchState::Type> GetMatchState(const FMachine& Machine) const;

    // The player id of an object's player (a controller's, a pawn's, a player state's own), if any.
    static std::optional<int32> FindPlayerId(const UObject* Object);

    // Remote calls that run every frame and stay out of the trace.
    static bool IsPerFrameCall(const FName& Function);

private:
    struct FWatched;

    void Look(FWatched& Watched);
    void OnNewWorld(FWatched& Watched, UWorld& World);
    void OnHostSpawn(FWatched& Watched, AActor& Actor);
    void HearProjectile(const ABaseProjectile* Projectile, int32 Type);
    FTraceStamp StampNow(const FWatched& Watched) const;
    FWatched* Find(const FMachine& Machine) const;

    FMatchTraceWriter* Writer;
    bool bHoldLines = false;
    // The shooter and id of the last laser projectile that began a shot.
    std::optional<std::pair<int32, int32>> LastLaser;
    std::vector<std::unique_ptr<FWatched>> Machines;
};
