// One frame of a 16-machine match skeleton on the in-process network: a listen host and 15 clients, 16
// player states of 25 replicated properties each (two of which change every frame, as the oxygen and
// its timer do), and one movement call per pawn per frame (a client's pawn calls the server, which
// relays it to every machine; the host's pawn multicasts directly). Reports machine-frames per second
// and the bytes a client receives and sends per second of game time at 60 frames per second. The argument
// adds that many still replicated actors of one property each, dormant as the asteroid field's rocks are
// (they never change once placed).

#include "Net/InProcessNetwork.h"
#include "Net/LifetimeProperty.h"
#include "Net/NetDriver.h"
#include "Net/RemoteCallLog.h"
#include "Runtime/Runtime.h"
#include "World/SceneComponent.h"

#include <benchmark/benchmark.h>

namespace
{
// A player state whose replicated list is three named fields plus the 22 floats of Values, each
// float wrapped in its own FSlot. That gives 25 separate properties to replicate without 22
// separate members.
class ABenchPlayerState : public AActor
{
    KAZ_DECLARE_CLASS(ABenchPlayerState, AActor)

public:
    ABenchPlayerState() { bReplicates = true; }
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override
    {
        Super::GetLifetimeReplicatedProps(OutLifetimeProps);
        DOREPLIFETIME(ABenchPlayerState, PlayerName);
        DOREPLIFETIME(ABenchPlayerState, PlayerId);
        DOREPLIFETIME(ABenchPlayerState, Score);
        // The bound has to equal the length of Values, because each FSlot keeps its index and
        // reads or writes that element with no range check. The names run from Value0 to Value21,
        // so no two properties share one.
        for (int32 Index = 0; Index < 22; ++Index)
        {
            OutLifetimeProps.Add(
                FLifetimeProperty{FName(FString::Printf("Value%i", Index)), std::make_shared<FSlot>(Index)});
        }
    }

    FString PlayerName;
    int32 PlayerId = 0;
    float Score = 0.f;
    float Values[22] = {};

private:
    // One float of Values, as a replicated property (the 22 floats stand for the player state's own
    // fields).
    class FSlot final : public IRepProperty
    {
    public:
        explicit FSlot(int32 InIndex) : Index(InIndex) {}
        // The cast is unchecked: a slot may only be handed the class that registered it. Write,
        // Skip and Read must all agree on exactly one float.
        void Write(const UObject& Owner, FNetWriter& Writer, const INetObjectMap*) const override
        {
            Writer.Write(static_cast<const ABenchPlayerState&>(Owner).Values[Index]);
        }
        // Consumes the float without storing it, so the reader stands at the next property
        // afterwards.
        bool Skip(FNetReader& Reader, const INetObjectMap*) const override
        {
            Reader.Read<float>();
            return Reader.IsOk();
        }
        bool Read(UObject& Owner, FNetReader& Reader, const INetObjectMap*) const override
        {
            // The value is stored only if the reader is still good, so a message that ends too
            // early leaves the old element in place.
            const float Value = Reader.Read<float>();
            if (Reader.IsOk())
            {
                static_cast<ABenchPlayerState&>(Owner).Values[Index] = Value;
            }
            return Reader.IsOk();
        }

    private:
        int32 Index;
    };
};

class ABenchRock : public AActor
{
    KAZ_DECLARE_CLASS(ABenchRock, AActor)

public:
    ABenchRock()
    {
        // Dormancy covers the rock as an actor; movement replication is off as well, which leaves
        // Size as the one property this class adds.
        bReplicates = true;
        bReplicateMovement = false;
        NetDormancy = DORM_DormantAll;
    }
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override
    {
        Super::GetLifetimeReplicatedProps(OutLifetimeProps);
        DOREPLIFETIME(ABenchRock, Size);
    }

    float Size = 1.f;
};

class ABenchController : public AActor
{
    KAZ_DECLARE_CLASS(ABenchController, AActor)

public:
    ABenchController()
    {
        bReplicates = true;
        bOnlyRelevantToOwner = true;
        RemoteRole = ROLE_AutonomousProxy;
    }
};

// The flown actor. A client's movement takes two calls, RPC_NotifyMovement up to the server and
// RPC_ReplicateMovement from there out to the machines, while the host's own pawn starts at the
// second.
class ABenchPawn : public AActor
{
    KAZ_DECLARE_CLASS(ABenchPawn, AActor)

public:
    ABenchPawn()
    {
        bReplicates = true;
        RemoteRole = ROLE_AutonomousProxy;
        RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
    }

    KAZ_REMOTE_CALL(RPC_NotifyMovement)
    virtual void RPC_NotifyMovement_Implementation(const FVector& position, const FRotator& rotation,
                                                   float time)
    {
        RPC_ReplicateMovement(position, rotation, time);
    }
    bool RPC_NotifyMovement_Validate(const FVector&, const FRotator&, float) { return true; }
    KAZ_REMOTE_CALL(RPC_ReplicateMovement)
    virtual void RPC_ReplicateMovement_Implementation(const FVector& position, const FRotator&, float)
    {
        // The multicast also reaches the machine that flies the pawn, which must not take its own
        // older position back. A client knows its pawn by the autonomous role, the host by bLocal.
        if (Role != ROLE_AutonomousProxy && !bLocal)
        {
            LastPosition = position;
        }
    }

    // Set on the host's copy of the host's pawn alone. It is not in a replicated list, so on the
    // clients that pawn keeps false and takes the positions sent to it.
    bool bLocal = false;
    FVector LastPosition;
};
} // namespace

KAZ_IMPLEMENT_CLASS(ABenchPlayerState)
KAZ_IMPLEMENT_CLASS(ABenchRock)
KAZ_IMPLEMENT_CLASS(ABenchController)
KAZ_IMPLEMENT_CLASS(ABenchPawn)
KAZ_IMPLEMENT_REMOTE_CALL_VALIDATED(ABenchPawn, RPC_NotifyMovement, Server, Unreliable, "position",
                                    "rotation", "time")
KAZ_IMPLEMENT_REMOTE_CALL(ABenchPawn, RPC_ReplicateMovement, Multicast, Unreliable, "position", "rotation",
                          "time")

static void BM_SixteenMachineFrame(benchmark::State& State)
{
    constexpr int32 Machines = 16;
    FRuntime Runtime;
    FInProcessNetwork Network(1, {.LatencySeconds = 0.02});
    struct FSide
    {
        FMachine* Machine = nullptr;
        std::unique_ptr<FNetDriver> Driver;
    };
    // Sized once and never grown, since the login hook and the references taken below point into
    // it. It is declared after Runtime and Network, so the drivers go before the network they use.
    std::vector<FSide> Sides(Machines);
    TArray<ABenchPlayerState*> States;
    TArray<ABenchPawn*> HostPawns;

    // Runs only on the host's world, once for the host and once per client login. The controller
    // comes first because the player state and the pawn name it as their owner. The id is the
    // count before adding, so the first player gets 0 and the sixteenth 15.
    const auto SpawnPlayer = [&](UWorld& World) -> AActor*
    {
        auto* Controller = World.SpawnActor<ABenchController>();
        FActorSpawnParameters Owned;
        Owned.Owner = Controller;
        auto* PlayerState = World.SpawnActor<ABenchPlayerState>(Owned);
        PlayerState->PlayerId = States.Num();
        PlayerState->PlayerName = FString::Printf("Player %i", States.Num());
        States.Add(PlayerState);
        HostPawns.Add(World.SpawnActor<ABenchPawn>(Owned));
        return Controller;
    };
    for (int32 Index = 0; Index < Machines; ++Index)
    {
        FSide& Side = Sides[static_cast<size_t>(Index)];
        // The host takes index 0 so that it is already listening under "host" when client1 to
        // client15 connect.
        const bool bHost = Index == 0;
        Side.Machine = &Runtime.AddMachine(bHost ? FString("host") : FString::Printf("client%i", Index),
                                           bHost ? NM_ListenServer : NM_Client);
        Side.Driver = bHost ? FNetDriver::CreateServer(Network.Listen("host"))
                            : FNetDriver::CreateClient(Network.Connect(Side.Machine->GetName(), "host"), "");
        FNetDriver* Driver = Side.Driver.get();
        if (bHost)
        {
            Driver->Hooks.Login = [&](FNetConnection&, const FString&, FString&)
            { return SpawnPlayer(*Sides[0].Machine->GetWorld()); };
        }
        UWorld& World = Side.Machine->BuildWorld({}, false);
        {
            FMachineScope Scope(Side.Machine->GetContext());
            FRemoteCallLog::SetCapacity(0);
            Driver->SetWorld(&World);
            World.BeginPlay();
            if (bHost)
            {
                SpawnPlayer(World);
                // No frame has been stepped yet, so no client can have logged in and entry 0 is
                // the host's own pawn.
                HostPawns[0]->bLocal = true;
                for (int64 Rock = 0; Rock < State.range(0); ++Rock)
                {
                    // Sizes cycle from 1 to 7: rock 0 gets 1, rock 6 gets 7, rock 7 gets 1 again.
                    // They are set before the first frame, so a dormant rock has its final size
                    // before it is first replicated.
                    World.SpawnActor<ABenchRock>()->Size = static_cast<float>(Rock % 7 + 1);
                }
            }
        }
        // The hooks take the driver pointer by value, as the local variable ends with this pass of
        // the loop, and Runtime by reference, as it outlives them.
        Side.Machine->Hooks.DeliverMessages = [&Runtime, Driver](FMachine&)
        { Driver->ReceiveMessages(Runtime.GetElapsedSeconds()); };
        Side.Machine->Hooks.Replicate = [Driver](FMachine&) { Driver->Replicate(); };
        Side.Machine->Hooks.Flush = [&Runtime, Driver](FMachine&)
        { Driver->Flush(Runtime.GetElapsedSeconds()); };
    }
    // Two seconds of game time at 60 frames per second, untimed, for logins and the first
    // replication of the actors to get through the 0.02 second latency.
    Runtime.StepFrames(120);

    // Each client's own pawn, found through its role.
    TArray<std::pair<FMachine*, ABenchPawn*>> Flown;
    for (const FSide& Side : Sides)
    {
        for (const std::unique_ptr<AActor>& Actor : Side.Machine->GetWorld()->GetActorList())
        {
            auto* Pawn = Cast<ABenchPawn>(Actor.get());
            if (Pawn && (Pawn->Role == ROLE_AutonomousProxy || Pawn->bLocal))
            {
                Flown.Add({Side.Machine, Pawn});
            }
        }
    }
    // A client whose pawn has not arrived, or has arrived without the autonomous role, would send
    // no movement, and the byte figures would come out too low.
    if (Flown.Num() != Machines)
    {
        State.SkipWithError("not every machine flies its pawn");
        return;
    }

    INetEndpoint& HostEndpoint = Sides[0].Driver->GetEndpoint();
    // Client 1 stands for all the clients in the per-client figures. The totals taken here keep
    // the joining traffic out of them.
    INetEndpoint& ClientEndpoint = Sides[1].Driver->GetEndpoint();
    const uint64 DownBefore = ClientEndpoint.GetStats().BytesReceived;
    const uint64 UpBefore = ClientEndpoint.GetStats().BytesSent;
    const uint64 HostBefore = HostEndpoint.GetStats().BytesSent;
    int64 Frames = 0;
    for (auto _ : State)
    {
        const float Time = static_cast<float>(Runtime.GetElapsedSeconds());
        for (ABenchPlayerState* PlayerState : States)
        {
            // Changed on the host's copies only, so the new values travel down to the clients. The
            // other 20 floats stay at zero.
            PlayerState->Values[0] = Time;
            PlayerState->Values[1] = Time * 0.5f;
        }
        for (auto& [Machine, Pawn] : Flown)
        {
            // Each call has to be made as the machine that owns the pawn, so the context changes
            // with every entry.
            FMachineScope Scope(Machine->GetContext());
            const FVector Position(Time * 100.f, 0.f, 0.f);
            if (Machine == Sides[0].Machine)
            {
                Pawn->RPC_ReplicateMovement(Position, FRotator(0, Time, 0), Time);
            }
            else
            {
                Pawn->RPC_NotifyMovement(Position, FRotator(0, Time, 0), Time);
            }
        }
        Runtime.StepFrame();
        ++Frames;
    }
    // Game time comes from the fixed step, not the clock: 600 frames at 1/60 second are 10 seconds
    // however long they took to run. The byte rates therefore do not depend on the speed of the
    // computer.
    const double GameSeconds = static_cast<double>(Frames) * Runtime.GetSettings().StepSeconds;
    // Unlike the byte figures, this one is divided by the measured time: 1000 frames in half a
    // second give 32000.
    State.counters["machine_frames_per_s"] =
        benchmark::Counter(static_cast<double>(Frames * Machines), benchmark::Counter::kIsRate);
    State.counters["client_down_B_per_s"] =
        static_cast<double>(ClientEndpoint.GetStats().BytesReceived - DownBefore) / GameSeconds;
    State.counters["client_up_B_per_s"] =
        static_cast<double>(ClientEndpoint.GetStats().BytesSent - UpBefore) / GameSeconds;
    // The host's total over its 15 clients, not a share per client.
    State.counters["host_up_B_per_s"] =
        static_cast<double>(HostEndpoint.GetStats().BytesSent - HostBefore) / GameSeconds;
    // The hooks hold bare driver pointers, so they are cleared on every machine before the first
    // driver is destroyed.
    for (FSide& Side : Sides)
    {
        Side.Machine->Hooks = {};
    }
    // Backwards, so the clients' drivers go first and the host's last, each within its own
    // machine's context.
    for (auto Side = Sides.rbegin(); Side != Sides.rend(); ++Side)
    {
        FMachineScope Scope(Side->Machine->GetContext());
        Side->Driver.reset();
    }
}
// The run without rocks is the baseline; its difference from the run with 1300 is what dormant
// actors cost per frame.
BENCHMARK(BM_SixteenMachineFrame)->Arg(0)->Arg(1300)->Unit(benchmark::kMicrosecond);
