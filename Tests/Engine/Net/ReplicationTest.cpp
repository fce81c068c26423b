// Replication between a listen host and clients on the in-process network: actors and roles, properties,
// remote calls of each kind, order under loss, leaving, travel, and determinism.

#include "NetTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
// Gives the first match in spawn order, or null when the machine has none.
template <typename T> T* FindOne(FMachine& Machine)
{
    TArray<T*> All = FNetTestRig::FindAll<T>(Machine);
    return All.IsEmpty() ? nullptr : All[0];
}

// The player state named Name on a machine.
ANetTestPlayerState* FindPlayer(FMachine& Machine, const FString& Name)
{
    for (ANetTestPlayerState* State : FNetTestRig::FindAll<ANetTestPlayerState>(Machine))
    {
        if (State->PlayerName == Name)
        {
            return State;
        }
    }
    return nullptr;
}

// Matches through the pawn's PlayerState, so a client's pawn is not found until that reference has
// resolved and the name has arrived. PlayerName is the full options string of the join, or "host"
// for the host's own player.
ANetTestPawn* FindPawn(FMachine& Machine, const FString& PlayerName)
{
    for (ANetTestPawn* Pawn : FNetTestRig::FindAll<ANetTestPawn>(Machine))
    {
        if (Pawn->PlayerState && Pawn->PlayerState->PlayerName == PlayerName)
        {
            return Pawn;
        }
    }
    return nullptr;
}

// Returns the host's copy, which tests then write to directly between frames; clients get theirs
// through replication once frames are stepped.
ANetTestThing* SpawnThing(FNetTestRig& Rig)
{
    FMachineScope Scope(Rig.Host().GetContext());
    return Rig.Host().GetWorld()->SpawnActor<ANetTestThing>();
}

// Runs F with the machine current, as its frame would.
template <typename F> void On(FMachine& Machine, F&& Function)
{
    FMachineScope Scope(Machine.GetContext());
    Function();
}
} // namespace

TEST(Replication, ClientsReceiveEveryActorWithTheirRoles)
{
    FNetTestRig Rig(7, {"?Name=one", "?Name=two"});
    SpawnThing(Rig);
    Rig.StepUntilJoined();
    // Two logins for three players, since the host's own player is spawned without one.
    ASSERT_EQ(Rig.Logins.Num(), 2);

    for (int32 Index = 0; Index < Rig.NumClients(); ++Index)
    {
        SCOPED_TRACE(Rig.Client(Index).Name);
        FMachine& Client = *Rig.Client(Index).Machine;
        const FString Own = Index == 0 ? "?Name=one" : "?Name=two";
        const FString Other = Index == 0 ? "?Name=two" : "?Name=one";

        // The map's actor is matched, not duplicated, and was a simulated proxy from its begin-play on.
        TArray<ANetTestMapActor*> MapActors = FNetTestRig::FindAll<ANetTestMapActor>(Client);
        ASSERT_EQ(MapActors.Num(), 1);
        EXPECT_EQ(MapActors[0]->Role, ROLE_SimulatedProxy);
        EXPECT_EQ(MapActors[0]->RoleAtBeginPlay, ROLE_SimulatedProxy);
        EXPECT_EQ(MapActors[0]->BeginPlays, 1);

        ANetTestThing* Thing = FindOne<ANetTestThing>(Client);
        ASSERT_NE(Thing, nullptr);
        EXPECT_EQ(Thing->Role, ROLE_SimulatedProxy);
        EXPECT_TRUE(Thing->HasActorBegunPlay());

        // Its own controller only, autonomous, with its references resolved.
        TArray<ANetTestController*> Controllers = FNetTestRig::FindAll<ANetTestController>(Client);
        // The host holds three controllers, but bOnlyRelevantToOwner lets just one through to each
        // client.
        ASSERT_EQ(Controllers.Num(), 1);
        EXPECT_EQ(Controllers[0]->Role, ROLE_AutonomousProxy);
        ASSERT_NE(Controllers[0]->PlayerState, nullptr);
        EXPECT_EQ(Controllers[0]->PlayerState->PlayerName, Own);
        ASSERT_NE(Controllers[0]->Pawn, nullptr);

        // Every player's state and pawn: its own pawn autonomous, the others simulated.
        EXPECT_EQ(FNetTestRig::FindAll<ANetTestPlayerState>(Client).Num(), 3);
        ASSERT_NE(FindPawn(Client, Own), nullptr);
        // Both routes, by player name and by the controller's reference, must end at the same
        // local object.
        EXPECT_EQ(FindPawn(Client, Own), Controllers[0]->Pawn);
        EXPECT_EQ(FindPawn(Client, Own)->Role, ROLE_AutonomousProxy);
        ASSERT_NE(FindPawn(Client, Other), nullptr);
        EXPECT_EQ(FindPawn(Client, Other)->Role, ROLE_SimulatedProxy);
        ASSERT_NE(FindPawn(Client, "host"), nullptr);
        EXPECT_EQ(FindPawn(Client, "host")->Role, ROLE_SimulatedProxy);
        EXPECT_EQ(FindPlayer(Client, "host")->Role, ROLE_SimulatedProxy);
    }
    for (AActor* Actor : FNetTestRig::FindAll<AActor>(Rig.Host()))
    {
        EXPECT_EQ(Actor->Role, ROLE_Authority) << Actor->GetName();
    }
    // These counters are not about packets lost on the way: the test under heavy loss also expects
    // a client total of zero.
    EXPECT_EQ(Rig.HostDriver().GetDropCounters().Total(), 0u);
    EXPECT_EQ(Rig.Client(0).Driver->GetDropCounters().Total(), 0u);
}

TEST(Replication, RefusedJoinReceivesTheTextAndNothingElse)
{
    // "?Refuse" in the options makes the PreLogin hook return its text. StepUntilJoined treats the
    // refused client as settled, so it does not run through all its frames.
    FNetTestRig Rig(3, {"?Name=late?Refuse"});
    Rig.StepUntilJoined();
    FNetTestRig::FClient& Client = Rig.Client(0);
    EXPECT_TRUE(Client.Driver->WasRefused());
    EXPECT_EQ(Client.Driver->GetRefusalText(), "Match is full !");
    EXPECT_EQ(Client.Refusals, TArray<FString>{"Match is full !"});
    EXPECT_FALSE(Client.Driver->IsJoined());
    EXPECT_EQ(Client.Welcomes, 0);
    // PreLogin comes before Login, so a refusal leaves no login entry and no spawned player
    // behind.
    EXPECT_TRUE(Rig.Logins.IsEmpty());
    EXPECT_TRUE(Rig.HostDriver().GetConnections().IsEmpty());
    EXPECT_TRUE(FNetTestRig::FindAll<ANetTestPawn>(*Client.Machine).IsEmpty());
}

TEST(Replication, EveryPropertyTypeCrosses)
{
    FNetTestRig Rig(11, {"?Name=one"});
    ANetTestThing* Server = SpawnThing(Rig);
    ANetTestThing* Target = SpawnThing(Rig);
    Rig.StepUntilJoined();

    AActor* Local = nullptr;
    On(Rig.Host(), [&] { Local = Rig.Host().GetWorld()->SpawnActor<AActor>(); });
    // The values are set after the join has settled, so they have to cross as changes to an actor
    // the client already has.
    Server->IntValue = -5;
    // Above the int32 maximum of 2147483647, so a detour through a signed type would show.
    Server->UIntValue = 4000000000u;
    Server->FloatValue = 2.5f;
    Server->BoolValue = true;
    Server->StringValue = "h\u00e9llo";
    Server->NameValue = "PS_01";
    Server->VectorValue = FVector(1, 2, 3);
    Server->RotatorValue = FRotator(10, 20, 30);
    // Already of unit length (0.36 + 0.64 = 1), so normalising it on the way should not alter it.
    Server->QuatValue = FQuat(0.f, 0.f, 0.6f, 0.8f);
    Server->TransformValue = FTransform(FRotator(0, 90, 0), FVector(4, 5, 6), FVector(2, 2, 2));
    Server->BoxValue = {FVector(-1, -2, -3), FVector(1, 2, 3)};
    Server->Reference = Target;
    Server->WeakReference = Local; // not replicated: reads as none
    Server->Mode = ENetTestMode::Broken;
    Server->LocalOnly = 9;
    Rig.Step(30);

    TArray<ANetTestThing*> Things = FNetTestRig::FindAll<ANetTestThing>(*Rig.Client(0).Machine);
    ASSERT_EQ(Things.Num(), 2);
    // FindAll keeps spawn order and Server was spawned before Target, so the first is its replica
    // and the second is Target's.
    const ANetTestThing* Replica = Things[0];
    EXPECT_EQ(Replica->IntValue, -5);
    EXPECT_EQ(Replica->UIntValue, 4000000000u);
    EXPECT_EQ(Replica->FloatValue, 2.5f);
    EXPECT_TRUE(Replica->BoolValue);
    EXPECT_EQ(Replica->StringValue, FString("h\u00e9llo"));
    EXPECT_EQ(Replica->NameValue, FName("PS_01"));
    EXPECT_EQ(Replica->VectorValue, FVector(1, 2, 3));
    EXPECT_EQ(Replica->RotatorValue, FRotator(10, 20, 30));
    EXPECT_EQ(Replica->QuatValue, FQuat(0.f, 0.f, 0.6f, 0.8f));
    EXPECT_EQ(Replica->TransformValue, Server->TransformValue);
    EXPECT_EQ(Replica->BoxValue, Server->BoxValue);
    // Host and client share one process, so a raw host pointer would look usable here. The
    // reference must name the client's own copy instead.
    EXPECT_EQ(Replica->Reference, Things[1]);
    EXPECT_FALSE(Replica->WeakReference.IsValid());
    EXPECT_EQ(Replica->Mode, ENetTestMode::Broken);
    // The host's 9 must not arrive, because LocalOnly is not among the replicated properties.
    EXPECT_EQ(Replica->LocalOnly, 0);

    // A destroyed target: the reference reads as none on the client too.
    On(Rig.Host(), [&] { Target->Destroy(); });
    // Cleared before the next frame, so replication reads null and not a pointer to the destroyed
    // actor.
    Server->Reference = nullptr;
    Rig.Step(30);
    EXPECT_EQ(FNetTestRig::FindAll<ANetTestThing>(*Rig.Client(0).Machine).Num(), 1);
    EXPECT_EQ(Replica->Reference, nullptr);
}

TEST(Replication, ReferenceToAnActorTheConnectionGainsLaterResolvesThen)
{
    FNetTestRig Rig(23, {"?Name=one"});
    ANetTestThing* Referrer = SpawnThing(Rig);
    ANetTestThing* Private = SpawnThing(Rig);
    // Private has no owner yet, so it is relevant to no client. The flag is set before the first
    // frame, so the client does not get the actor early.
    Private->bOnlyRelevantToOwner = true;
    Private->IntValue = 8;
    Referrer->Reference = Private;
    Rig.StepUntilJoined();
    FMachine& Client = *Rig.Client(0).Machine;
    // One thing arrives, the referrer, and its reference reads as null because its target is
    // unknown to this client.
    ASSERT_EQ(FNetTestRig::FindAll<ANetTestThing>(Client).Num(), 1);
    EXPECT_EQ(FNetTestRig::FindAll<ANetTestThing>(Client)[0]->Reference, nullptr);

    // Nothing about the referrer changes; the actor it refers to becomes the client's.
    AActor* Controller = nullptr;
    for (ANetTestController* Candidate : FNetTestRig::FindAll<ANetTestController>(Rig.Host()))
    {
        // Keeps the controller that is not the host's own; with a single client that is the
        // client's controller.
        Controller = Candidate != Rig.HostController ? Candidate : Controller;
    }
    ASSERT_NE(Controller, nullptr);
    // Ownership by the client's controller is what makes Private relevant to that connection.
    On(Rig.Host(), [&] { Private->SetOwner(Controller); });
    Rig.Step(30);
    TArray<ANetTestThing*> Things = FNetTestRig::FindAll<ANetTestThing>(Client);
    ASSERT_EQ(Things.Num(), 2);
    // The host did not touch the referrer again, so a comparison of property values alone would
    // not send this. The unresolved reference has to be remembered until its target exists on the
    // client.
    ASSERT_NE(Things[0]->Reference, nullptr);
    EXPECT_EQ(Things[0]->Reference, Things[1]);
    EXPECT_EQ(Things[1]->IntValue, 8);
}

TEST(Replication, OnlyChangesAreSentAndOverwriteClientWrites)
{
    FNetTestRig Rig(5, {"?Name=one"});
    ANetTestThing* Server = SpawnThing(Rig);
    Rig.StepUntilJoined();
    FMachine& Client = *Rig.Client(0).Machine;
    ANetTestThing* Replica = FindOne<ANetTestThing>(Client);
    ASSERT_NE(Replica, nullptr);
    const FConnectionId Connection = Rig.HostDriver().GetConnections()[0]->GetId();

    // Nothing changes: nothing is sent, and a client's own writes stay.
    Replica->IntValue = 42;
    Replica->StringValue = "mine";
    // Baseline for the two byte checks below. It is taken after the join has settled, so leftover
    // join traffic does not count.
    const uint64 Before = Rig.HostDriver().GetEndpoint().GetConnectionStats(Connection).BytesSent;
    Rig.Step(60);
    // Exact equality over 60 frames: an idle connection must not send a single byte, and so no
    // repeated property values either.
    EXPECT_EQ(Rig.HostDriver().GetEndpoint().GetConnectionStats(Connection).BytesSent, Before);
    EXPECT_EQ(Replica->IntValue, 42);
    EXPECT_EQ(Replica->StringValue, FString("mine"));

    // One property changes: that one is sent and overwrites the client's value; the other stays.
    Server->IntValue = 7;
    // One frame is enough for the host to replicate and flush, so the difference in bytes covers
    // just this change.
    Rig.Step(1);
    const uint64 OneChange = Rig.HostDriver().GetEndpoint().GetConnectionStats(Connection).BytesSent - Before;
    EXPECT_GT(OneChange, 0u);
    // Leaves room for one integer and its framing, but is meant to fail if the whole property set
    // goes out again.
    EXPECT_LT(OneChange, 40u);
    Rig.Step(10);
    EXPECT_EQ(Replica->IntValue, 7);
    EXPECT_EQ(Replica->StringValue, FString("mine"));

    // Changed back to what the client last received: that is a change for the server all the same.
    Server->StringValue = "theirs";
    Rig.Step(10);
    EXPECT_EQ(Replica->StringValue, FString("theirs"));
}

TEST(Replication, RemoteCallsRunWhereTheirKindSays)
{
    FNetTestRig Rig(13, {"?Name=one", "?Name=two"});
    ANetTestThing* Thing = SpawnThing(Rig);
    Rig.StepUntilJoined();
    FMachine& Host = Rig.Host();
    FMachine& One = *Rig.Client(0).Machine;
    FMachine& Two = *Rig.Client(1).Machine;
    ANetTestController* OneController = nullptr;
    for (ANetTestController* Controller : FNetTestRig::FindAll<ANetTestController>(Host))
    {
        // Safe to follow PlayerState here, as SpawnPlayer sets it on each host controller before
        // any lookup by name can happen.
        OneController = Controller->PlayerState->PlayerName == "?Name=one" ? Controller : OneController;
    }
    ASSERT_NE(OneController, nullptr);

    // No frame is stepped until all calls have been issued, so a call that runs at once is logged
    // with exactly this frame number.
    const int64 IssueFrame = Rig.Runtime.GetFrame();
    On(Host,
       [&]
       {
           Thing->RPC_Multi(1);
           OneController->RPC_ToOwner(2, FString("to one"));
           // The host's own player: runs here at once, in the order of sending.
           Rig.HostController->RPC_ToOwner(3, FString("first"));
           Rig.HostController->RPC_ToOwner(4, FString("second"));
       });
    // A multicast issued on a client runs there only; a call to the server on an actor this client does
    // not own goes nowhere.
    On(Two, [&] { FindOne<ANetTestThing>(Two)->RPC_Multi(5); });
    // The weapon is valid, so ownership alone must stop this call; the host log checked below
    // holds no Weapon 1.
    On(Two, [&] { FindPawn(Two, "?Name=one")->RPC_Fire(1, nullptr); });
    // A call to the server from the owner runs on the server only, after its validation step.
    On(One, [&] { FindPawn(One, "?Name=one")->RPC_Fire(2, FindOne<ANetTestThing>(One)); });
    // Validation happens on the host, so the client can issue this freely. RPC_ServerSay(6) from
    // the same client must still arrive, which shows that the refusal costs the one call and not
    // the connection.
    On(One, [&] { FindPawn(One, "?Name=one")->RPC_Fire(-1, nullptr); });
    On(One, [&] { FindOne<ANetTestController>(One)->RPC_ServerSay(6); });
    Rig.Step(30);

    struct FExpected
    {
        FMachine* Machine;
        FName Function;
        TArray<int32> Sequences;
    };
    // Client two expects {5, 1} although the host issued 1 first: 5 ran there at once, while 1 had
    // to wait for the network. The host's RPC_ToOwner list lacks 2 because that call ran at its
    // remote owner.
    const FExpected Cases[] = {
        {&Host, "RPC_Multi", {1}},      {&One, "RPC_Multi", {1}},    {&Two, "RPC_Multi", {5, 1}},
        {&Host, "RPC_ToOwner", {3, 4}}, {&One, "RPC_ToOwner", {2}},  {&Two, "RPC_ToOwner", {}},
        {&Host, "RPC_ServerSay", {6}},  {&One, "RPC_ServerSay", {}},
    };
    for (const FExpected& Case : Cases)
    {
        SCOPED_TRACE(Case.Machine->GetName() + " " + Case.Function.ToString());
        TArray<int32> Sequences;
        for (const FRemoteCallRecord& Record : FNetTestRig::Records(*Case.Machine, Case.Function))
        {
            // The default -100 matches no expected sequence, so a record without this argument
            // fails the comparison.
            Sequences.Add(Record.Args.Get<int32>("Sequence", -100));
        }
        EXPECT_EQ(Sequences, Case.Sequences);
    }

    // Run at once on the host: in the frame they were issued, not from the network.
    for (const FRemoteCallRecord& Record : FNetTestRig::Records(Host, "RPC_ToOwner"))
    {
        EXPECT_EQ(Record.Frame, IssueFrame);
        EXPECT_FALSE(Record.bFromNetwork);
    }
    const TArray<FRemoteCallRecord> ToOne = FNetTestRig::Records(One, "RPC_ToOwner");
    ASSERT_EQ(ToOne.Num(), 1);
    EXPECT_TRUE(ToOne[0].bFromNetwork);
    EXPECT_EQ(ToOne[0].Args.ToString(), "Sequence=2, Text=\"to one\"");

    // The fire call: the refused one never ran; the accepted one carried its object reference across.
    const TArray<FRemoteCallRecord> Fires = FNetTestRig::Records(Host, "RPC_Fire");
    ASSERT_EQ(Fires.Num(), 1);
    EXPECT_EQ(Fires[0].Args.Get<int32>("Weapon"), 2);
    // The client passed its own copy of the thing, and the host must receive its own object in
    // return.
    EXPECT_EQ(Fires[0].Args.GetObject("Target"), Thing);
    EXPECT_EQ(Rig.HostDriver().GetDropCounters().Get(ENetDrop::ValidationFailed), 1u);
}

TEST(Replication, ReliableCallsAndPropertiesKeepTheirOrderUnderLossAndJitter)
{
    // Jitter almost as large as the latency lets packets overtake each other, while loss and
    // duplication force resends and repeats.
    const FNetConditions Bad{
        .LatencySeconds = 0.08, .JitterSeconds = 0.07, .LossRate = 0.4, .DuplicateRate = 0.2};
    FNetTestRig Rig(21, {"?Name=one"}, Bad);
    ANetTestThing* Server = SpawnThing(Rig);
    Rig.StepUntilJoined();

    // Each frame: a reliable call that reads the property, an unreliable one, then a new value that
    // replication sends after the call. Actors come and go in between.
    constexpr int32 Frames = 240;
    for (int32 Sequence = 1; Sequence <= Frames; ++Sequence)
    {
        On(Rig.Host(),
           [&]
           {
               // Called before the assignment below, so at frame 5 the host's body still reads 4.
               // Swapping these lines would break the pairs checked at the end.
               Server->RPC_Multi(Sequence);
               Server->RPC_MultiUnreliable(Sequence);
               Server->IntValue = Sequence;
               if (Sequence % 10 == 0)
               {
                   // Spawned, called and destroyed within one frame, so the call has to reach the
                   // client even though the actor is gone on the host before replication runs. The
                   // negative sequence keeps these calls apart from those on Server.
                   ANetTestThing* Brief = Rig.Host().GetWorld()->SpawnActor<ANetTestThing>();
                   Brief->IntValue = Sequence;
                   Brief->RPC_Multi(-Sequence);
                   Brief->Destroy();
               }
           });
        Rig.Step();
    }
    // Time for reliable messages that were lost to be sent again before anything is checked.
    Rig.Step(120);

    FMachine& Client = *Rig.Client(0).Machine;
    TArray<ANetTestThing*> Things = FNetTestRig::FindAll<ANetTestThing>(Client);
    ASSERT_EQ(Things.Num(), 1);
    const ANetTestThing* Replica = Things[0];
    // One entry per frame: a lost reliable call would make the list shorter and a repeated one
    // longer. For 240 frames it runs from {1, 0} to {240, 239}.
    ASSERT_EQ(Replica->Seen.Num(), Frames);
    for (int32 Index = 0; Index < Frames; ++Index)
    {
        // The call of frame N arrives after the value of frame N - 1 and before that of frame N.
        EXPECT_EQ(Replica->Seen[Index], std::make_pair(Index + 1, Index)) << Index;
    }
    // The short-lived actors: created, called and destroyed, in that order, every one.
    EXPECT_EQ(FNetTestRig::Records(Client, "RPC_Multi").Num(), Frames + Frames / 10);
    EXPECT_EQ(Replica->IntValue, Frames);

    // Unreliable: some lost, none twice.
    const std::set<int32> Unique(Replica->SeenUnreliable.begin(), Replica->SeenUnreliable.end());
    // The set drops repeats, so equal sizes mean that no call ran twice, even with a fifth of the
    // packets duplicated.
    EXPECT_EQ(Unique.size(), Replica->SeenUnreliable.size());
    EXPECT_LT(Replica->SeenUnreliable.Num(), Frames);
    // At a loss rate of 0.4 roughly 144 of 240 calls should get through; the bound of 60 leaves a
    // wide margin for the seed.
    EXPECT_GT(Replica->SeenUnreliable.Num(), Frames / 4);
    EXPECT_EQ(Rig.Client(0).Driver->GetDropCounters().Total(), 0u);
}

TEST(Replication, LeavingPlayersActorsAreDestroyedEverywhere)
{
    FNetTestRig Rig(17, {"?Name=one", "?Name=two"});
    Rig.StepUntilJoined();
    // Checked first, so that the pawn's absence later on means it was removed and not that it
    // failed to arrive.
    ASSERT_NE(FindPawn(*Rig.Client(1).Machine, "?Name=one"), nullptr);

    // The rig keeps the removed entry, so index 1 still means the second client below.
    Rig.RemoveClient(0);
    Rig.Step(30);

    EXPECT_EQ(Rig.Logouts, TArray<FString>{"?Name=one"});
    for (FMachine* Machine : {&Rig.Host(), Rig.Client(1).Machine})
    {
        SCOPED_TRACE(Machine->GetName());
        EXPECT_EQ(FindPawn(*Machine, "?Name=one"), nullptr);
        EXPECT_EQ(FindPlayer(*Machine, "?Name=one"), nullptr);
        EXPECT_NE(FindPawn(*Machine, "?Name=two"), nullptr);
        EXPECT_NE(FindPawn(*Machine, "host"), nullptr);
    }
    // The host's own controller and that of the second player remain.
    EXPECT_EQ(FNetTestRig::FindAll<ANetTestController>(Rig.Host()).Num(), 2);
    EXPECT_EQ(Rig.HostDriver().GetConnections().Num(), 1);
}

TEST(Replication, TravelRebuildsEveryClientAndLogsEveryoneInAgain)
{
    FNetTestRig Rig(19, {"?Name=one", "?Name=two"},
                    {.LatencySeconds = 0.03, .JitterSeconds = 0.02, .LossRate = 0.2});
    Rig.StepUntilJoined();
    // Unreliable traffic of the old world is in flight while the server travels.
    On(*Rig.Client(0).Machine,
       [&] { FindPawn(*Rig.Client(0).Machine, "?Name=one")->RPC_Move(FVector(1, 1, 1), FRotator(), 1.f); });
    Rig.Step();
    Rig.Travel();
    Rig.StepUntilJoined();
    // Clients learn of the travel through the network, so StepUntilJoined can still see them as
    // joined to the old world at first. These extra frames give the second join time to finish.
    Rig.Step(60);

    // Travel does not clear Logins, so the second round is appended to the first.
    EXPECT_EQ(Rig.Logins, (TArray<FString>{"?Name=one", "?Name=two", "?Name=one", "?Name=two"}));
    for (int32 Index = 0; Index < Rig.NumClients(); ++Index)
    {
        FNetTestRig::FClient& Client = Rig.Client(Index);
        SCOPED_TRACE(Client.Name);
        EXPECT_EQ(Client.Travels, 1);
        EXPECT_TRUE(Client.Driver->IsJoined());
        EXPECT_EQ(FNetTestRig::FindAll<ANetTestMapActor>(*Client.Machine).Num(), 1);
        EXPECT_EQ(FNetTestRig::FindAll<ANetTestController>(*Client.Machine).Num(), 1);
        // One pawn each for the host and the two clients. The old pawns went with the old world,
        // so six here would mean both generations are present.
        EXPECT_EQ(FNetTestRig::FindAll<ANetTestPawn>(*Client.Machine).Num(), 3);
    }
}

TEST(Replication, SameSeedGivesTheSameRecords)
{
    // Plays one whole session in a fresh rig and returns its calls as text, so two runs can be
    // compared as strings.
    const auto Run = [](uint32 Seed)
    {
        FNetTestRig Rig(
            Seed, {"?Name=one", "?Name=two"},
            {.LatencySeconds = 0.05, .JitterSeconds = 0.04, .LossRate = 0.3, .DuplicateRate = 0.1});
        ANetTestThing* Thing = SpawnThing(Rig);
        Rig.StepUntilJoined();
        for (int32 Sequence = 0; Sequence < 120; ++Sequence)
        {
            On(Rig.Host(), [&] { Thing->RPC_MultiUnreliable(Sequence); });
            for (int32 Index = 0; Index < Rig.NumClients(); ++Index)
            {
                FMachine& Client = *Rig.Client(Index).Machine;
                On(Client,
                   [&]
                   {
                       ANetTestPawn* Own = FindOne<ANetTestController>(Client)
                                               ? Cast<ANetTestPawn>(FindOne<ANetTestController>(Client)->Pawn)
                                               : nullptr;
                       // Own is null while this client has no controller, and it then sends no
                       // move in this frame.
                       if (Own)
                       {
                           // X carries the sequence, so the trace shows which moves were lost and
                           // not just how many arrived.
                           Own->RPC_Move(FVector(static_cast<float>(Sequence), 0, 0), FRotator(), 0.f);
                       }
                   });
            }
            Rig.Step();
        }
        Rig.Step(60);
        FString Trace;
        // A fixed machine order keeps the traces of two runs comparable line by line.
        for (FMachine* Machine : {&Rig.Host(), Rig.Client(0).Machine, Rig.Client(1).Machine})
        {
            FMachineScope Scope(Machine->GetContext());
            for (const FRemoteCallRecord& Record : FRemoteCallLog::GetRecords())
            {
                // The frame number is part of the line, so the same calls arriving at other times
                // also count as a difference.
                Trace +=
                    FString::Printf("%s %i %s %s %s\n", Record.Machine, static_cast<int32>(Record.Frame),
                                    Record.ObjectName, Record.Function.ToString(), Record.Args.ToString());
            }
        }
        return Trace;
    };
    const FString First = Run(99);
    // Two empty traces would be equal, so the comparison below needs this to mean anything.
    EXPECT_FALSE(First.IsEmpty());
    EXPECT_EQ(First, Run(99));
    // Another seed must change what is lost or delayed; without this check, a seed that had no
    // effect would go unnoticed.
    EXPECT_NE(First, Run(100));
}
