/*
 * Follows a set of machines and turns what happens on them into trace lines and callbacks. Watch
 * installs the observers, which rely on Look to notice a new world, game state or match state by
 * comparing with what was last seen. They call Look before they write, so a state change lands in
 * the trace ahead of the line that revealed it. AfterFrame looks at every machine again, for
 * changes no observer heard, and passes on held lines.
 */
#include "Game/Match/MatchRecorder.h"

#include "Combat/BaseProjectile.h"
#include "Core/DebugMessage.h"
#include "Framework/Controller.h"
#include "Framework/GameMode.h"
#include "Framework/GameState.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerStart.h"
#include "Framework/PlayerState.h"
#include "Game/Match/SuicideCause.h"
#include "Net/RemoteCallLog.h"
#include "Object/ScriptEventLog.h"
#include "Runtime/Machine.h"
#include "World/World.h"

namespace
{
const FName KillMessageEvent("EventKillMessage");
const FName ProjectileEvent("OnInitializeProjectile");
constexpr int32 LaserType = 0;

// The start a pawn was placed at: the host's start at exactly the pawn's location (the game mode spawns
// a pawn where its start stands), else the nearest one.
FString FindStartTag(const UWorld& World, const FVector& Location)
{
    const AGameMode* GameMode = World.GetAuthGameMode();
    if (!GameMode)
    {
        return {};
    }
    const APlayerStart* Nearest = nullptr;
    float NearestDistance = 0.f;
    for (const TWeakObjectPtr<APlayerStart>& Entry : GameMode->PlayerStarts)
    {
        const APlayerStart* Start = Entry.Get();
        if (!Start)
        {
            continue;
        }
        const float Distance = FVector::DistSquared(Start->GetActorLocation(), Location);
        // The strict comparison keeps the earlier start when two are equally near; a start at the
        // pawn's own location has distance 0 and cannot be beaten.
        if (!Nearest || Distance < NearestDistance)
        {
            Nearest = Start;
            NearestDistance = Distance;
        }
    }
    return Nearest ? Nearest->PlayerStartTag.ToString() : FString();
}
// The match time the machine reads now: whole seconds since the match started, as the host counts them.
double GetMatchClock(const FMachine& Machine)
{
    const UWorld* World = Machine.GetWorld();
    const AGameState* GameState = World ? World->GetGameState() : nullptr;
    return GameState ? static_cast<double>(GameState->ElapsedTime) : 0.0;
}
} // namespace

// What is remembered of one watched machine. The observers hold a reference to it, so it lives on
// the heap behind a unique_ptr, where growth of the Machines vector does not move it.
struct FMatchRecorder::FWatched
{
    FMachine* Machine = nullptr;
    bool bHost = false;
    bool bReportKills = false;
    TWeakObjectPtr<UWorld> World;
    int32 WorldsSeen = 0;
    TWeakObjectPtr<AGameState> GameState;
    std::optional<MatchState::Type> State;
    // The host's handler of spawns in its current world.
    int32 SpawnHandler = 0;
    // Where this machine's lines go: the recorder's writer, or Held when lines are held per machine.
    FMatchTraceWriter* Out = nullptr;
    std::unique_ptr<FMatchTraceWriter> Held;
};

FMatchRecorder::FMatchRecorder(FMatchTraceWriter* InWriter) : Writer(InWriter) {}

FMatchRecorder::~FMatchRecorder()
{
    StopWatching();
}

// Calls named here are left out of the trace, and the remote call observer does not run Look for
// them either.
bool FMatchRecorder::IsPerFrameCall(const FName& Function)
{
    static const FName NotifyMovement("RPC_NotifyMovement");
    static const FName ReplicateMovement("RPC_ReplicateMovement");
    return Function == NotifyMovement || Function == ReplicateMovement;
}

// Accepts a player state itself, a controller or a pawn; another kind of object, or one without a
// player state, gives nothing.
std::optional<int32> FMatchRecorder::FindPlayerId(const UObject* Object)
{
    const APlayerState* PlayerState = Cast<APlayerState>(Object);
    if (const AController* Controller = Cast<AController>(Object))
    {
        PlayerState = Controller->PlayerState.Get();
    }
    else if (const APawn* Pawn = Cast<APawn>(Object))
    {
        PlayerState = Pawn->GetPlayerState();
    }
    return PlayerState ? std::optional<int32>(PlayerState->PlayerId) : std::nullopt;
}

FMatchRecorder::FWatched* FMatchRecorder::Find(const FMachine& Machine) const
{
    for (const std::unique_ptr<FWatched>& Watched : Machines)
    {
        if (Watched->Machine == &Machine)
        {
            return Watched.get();
        }
    }
    return nullptr;
}

void FMatchRecorder::Watch(FMachine& Machine, bool bHost, bool bReportKills)
{
    Machines.push_back(std::make_unique<FWatched>());
    FWatched& Watched = *Machines.back();
    Watched.Machine = &Machine;
    Watched.bHost = bHost;
    Watched.bReportKills = bReportKills;
    // When lines are held, the machine gets a writer of its own, and WriteHeldLines later passes
    // its lines to the recorder's writer.
    if (Writer && bHoldLines)
    {
        Watched.Held = std::make_unique<FMatchTraceWriter>();
    }
    Watched.Out = Watched.Held ? Watched.Held.get() : Writer;

    // The observers are set while this machine's context is in scope, and StopWatching enters the
    // same scope to clear them.
    FMachineScope Scope(Machine.GetContext());
    // Set even without a writer or kill reports, since OnMatchState depends on it.
    AGameState::SetMatchStateObserver([this, &Watched](AGameState&, MatchState::Type) { Look(Watched); });
    if (!Writer && !bReportKills)
    {
        // Nothing to hear: the machine makes no records at all.
        return;
    }
    FScriptEventLog::SetObserver(
        [this, &Watched](const FScriptEventRecord& Record)
        {
            Look(Watched);
            if (Watched.Out)
            {
                Watched.Out->WriteCall("event", {Record.Machine, Record.Frame, Record.WorldTimeSeconds},
                                       Record.ClassName, FindPlayerId(Record.Object.Get()), Record.Event,
                                       Record.Args);
            }
            if (Watched.bReportKills && Record.Event == KillMessageEvent && OnKill)
            {
                const FScriptArgs& Args = Record.Args;
                FKillFeedEntry Entry{GetMatchClock(*Watched.Machine),
                                     Args.Get<int32>(FName("PlayerKillerId"), -1),
                                     Args.Get<FString>(FName("PlayerKillerName")),
                                     Args.Get<int32>(FName("PlayerKilledId"), -1),
                                     Args.Get<FString>(FName("PlayerKilledName")),
                                     Args.Get<int32>(FName("WeaponType"), -1),
                                     Args.Get<bool>(FName("isSuicide"))};
                if (const UWorld* World = Watched.Machine->GetWorld(); World && Entry.bSuicide)
                {
                    Entry.SuicideCause = FindSuicideCause(*World, Entry.VictimId);
                }
                OnKill(Entry);
            }
            // Shots are taken from the host's events alone, so a projectile also initialized on a
            // watched client is not reported twice.
            if (Watched.bHost && Record.Event == ProjectileEvent && OnShot)
            {
                HearProjectile(Cast<ABaseProjectile>(Record.Object.Get()),
                               Record.Args.Get<int32>(FName("_Type"), -1));
            }
        });
    // Remote calls and debug lines serve the trace alone, so without a writer their observers are
    // not set; past this point Out is never null.
    if (!Writer)
    {
        return;
    }
    FRemoteCallLog::SetObserver(
        [this, &Watched](const FRemoteCallRecord& Record)
        {
            if (IsPerFrameCall(Record.Function))
            {
                return;
            }
            Look(Watched);
            Watched.Out->WriteCall("rpc", {Record.Machine, Record.Frame, Record.WorldTimeSeconds},
                                   Record.ClassName, FindPlayerId(Record.Object.Get()), Record.Function,
                                   Record.Args);
        });
    FDebugMessages::SetObserver(
        [this, &Watched](const FDebugLine& Line)
        {
            Look(Watched);
            Watched.Out->WriteDebug({Watched.Machine->GetName(), Line.Frame, Line.WorldTimeSeconds}, Line);
        });
}

// Goes through the machines in the order they were watched, so within one pass the lines are
// grouped by machine rather than interleaved by time.
void FMatchRecorder::WriteHeldLines()
{
    for (const std::unique_ptr<FWatched>& Watched : Machines)
    {
        if (Watched->Held)
        {
            Writer->AppendHeld(*Watched->Held);
        }
    }
}

void FMatchRecorder::StopWatching()
{
    // Held lines go out first, since clearing Machines below destroys the writers that hold them.
    WriteHeldLines();
    for (const std::unique_ptr<FWatched>& Watched : Machines)
    {
        // Each observer captures a reference into Machines, so all must be gone before it is
        // cleared.
        FMachineScope Scope(Watched->Machine->GetContext());
        AGameState::SetMatchStateObserver(nullptr);
        FScriptEventLog::SetObserver(nullptr);
        FRemoteCallLog::SetObserver(nullptr);
        FDebugMessages::SetObserver(nullptr);
        // The spawn handler goes with the world it was added to.
        if (UWorld* World = Watched->World.Get(); World && Watched->bHost)
        {
            World->RemoveActorHandler(Watched->SpawnHandler);
        }
    }
    Machines.clear();
}

void FMatchRecorder::AfterFrame()
{
    // What the frame wrote comes before what the looks below write, as when machines write directly.
    WriteHeldLines();
    for (const std::unique_ptr<FWatched>& Watched : Machines)
    {
        Look(*Watched);
    }
    WriteHeldLines();
}

FTraceStamp FMatchRecorder::StampNow(const FWatched& Watched) const
{
    const FMachineContext& Context = Watched.Machine->GetContext();
    const UWorld* World = Watched.Machine->GetWorld();
    return {Watched.Machine->GetName(), Context.Frame, World ? World->GetTimeSecondsPrecise() : 0.0};
}

// Compares the machine with what was last seen and reports a difference once. It can be called at
// any point: with nothing changed it returns without writing.
void FMatchRecorder::Look(FWatched& Watched)
{
    UWorld* World = Watched.Machine->GetWorld();
    if (World && World != Watched.World.Get())
    {
        OnNewWorld(Watched, *World);
    }
    AGameState* GameState = World ? World->GetGameState() : nullptr;
    if (!GameState)
    {
        return;
    }
    // A new game state forgets the old match state, so its first state is reported even when it
    // equals the last one seen.
    if (GameState != Watched.GameState.Get())
    {
        Watched.GameState = GameState;
        Watched.State.reset();
    }
    const MatchState::Type State = GameState->GetMatchState();
    if (Watched.State == State)
    {
        return;
    }
    // Stored before the line and the callback, so a Look reached from either finds nothing new and
    // does not report again.
    Watched.State = State;
    if (Watched.Out)
    {
        Watched.Out->WriteMatchState(StampNow(Watched), MatchState::GetName(State));
    }
    if (OnMatchState)
    {
        OnMatchState(*Watched.Machine, State);
    }
}

void FMatchRecorder::OnNewWorld(FWatched& Watched, UWorld& World)
{
    Watched.World = &World;
    ++Watched.WorldsSeen;
    // Clearing both makes Look treat whatever game state the new world holds as unseen.
    Watched.GameState.Reset();
    Watched.State.reset();
    // Spawns serve only the trace, so the handler is added on a host with a writer; OnHostSpawn
    // relies on that and uses Out unchecked.
    if (Watched.bHost && Watched.Out)
    {
        Watched.SpawnHandler =
            World.AddOnActorSpawnedHandler([this, &Watched](AActor& Actor) { OnHostSpawn(Watched, Actor); });
    }
}

void FMatchRecorder::OnHostSpawn(FWatched& Watched, AActor& Actor)
{
    const APawn* Pawn = Cast<APawn>(&Actor);
    UWorld* World = Actor.GetWorld();
    if (!Pawn || !World)
    {
        return;
    }
    Look(Watched);
    // The game mode spawns a player's pawn owned by the player's controller, before it possesses it.
    std::optional<int32> PlayerId = FindPlayerId(Pawn);
    if (!PlayerId)
    {
        PlayerId = FindPlayerId(Pawn->GetOwner());
    }
    Watched.Out->WriteSpawn(StampNow(Watched), Pawn->GetClass()->GetName(), PlayerId,
                            FindStartTag(*World, Pawn->GetActorLocation()));
}

void FMatchRecorder::HearProjectile(const ABaseProjectile* Projectile, int32 Type)
{
    if (!Projectile)
    {
        return;
    }
    // A laser shot is a pair of projectiles, the second numbered right after the first: one shot.
    const int32 Owner = Projectile->GetOwnerId();
    const int32 Id = Projectile->m_ProjectileId;
    // With owner 3 firing lasers 10, 11 and 12, shot 10 is reported, 11 is dropped as its partner
    // and 12 opens a new pair. The unsigned sum lets id 2147483647 be followed by -2147483648
    // without signed overflow.
    if (Type == LaserType && LastLaser && LastLaser->first == Owner &&
        static_cast<uint32_t>(Id) == static_cast<uint32_t>(LastLaser->second) + 1u)
    {
        LastLaser.reset();
        return;
    }
    // Any other type clears the memory, so a laser that follows a shot of another type is reported
    // whatever its number.
    LastLaser = Type == LaserType ? std::optional<std::pair<int32, int32>>({Owner, Id}) : std::nullopt;
    OnShot(Owner, Type);
}

int32 FMatchRecorder::GetWorldsSeen(const FMachine& Machine) const
{
    const FWatched* Watched = Find(Machine);
    return Watched ? Watched->WorldsSeen : 0;
}

// Empty both for a machine that is not watched and for one whose current world has shown no match
// state yet.
std::optional<MatchState::Type> FMatchRecorder::GetMatchState(const FMachine& Machine) const
{
    const FWatched* Watched = Find(Machine);
    return Watched ? Watched->State : std::nullopt;
}
