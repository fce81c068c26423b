// Dormant actors: read once and then left alone by the server's passes, yet every connection that gains
// them gets them whole, a flush sends a change once, and a destruction still closes them everywhere. The
// hooks around replication (PreReplication on the server, PostNetReceive on clients) run when they should.

#include "NetTestRig.h"

#include <gtest/gtest.h>

namespace
{
template <typename F> void On(FMachine& Machine, F&& Function)
{
    FMachineScope Scope(Machine.GetContext());
    Function();
}

// A rock spawned on the host and sized right after its spawn, as the belt's generators do.
ANetTestRock* SpawnRock(FNetTestRig& Rig, float Size, AActor* Owner = nullptr)
{
    ANetTestRock* Rock = nullptr;
    On(Rig.Host(),
       [&]
       {
           FActorSpawnParameters Parameters;
           Parameters.Owner = Owner;
           Rock = Rig.Host().GetWorld()->SpawnActor<ANetTestRock>(Parameters);
           Rock->SizeSource = Size;
       });
    return Rock;
}

ANetTestRock* ClientRock(FNetTestRig& Rig, int32 Client)
{
    TArray<ANetTestRock*> Rocks = FNetTestRig::FindAll<ANetTestRock>(*Rig.Client(Client).Machine);
    return Rocks.Num() == 1 ? Rocks[0] : nullptr;
}

uint64 BytesSentTo(FNetTestRig& Rig, int32 Connection)
{
    const FNetDriver& Host = Rig.HostDriver();
    return Host.GetEndpoint().GetConnectionStats(Host.GetConnections()[Connection]->GetId()).BytesSent;
}
} // namespace

TEST(Dormancy, EveryConnectionThatJoinsLaterGetsTheDormantActorWhole)
{
    FNetTestRig Rig(31, {"?Name=one"});
    ANetTestRock* Rock = SpawnRock(Rig, 3.f);
    Rig.StepUntilJoined();

    // Read once, by the pass that sent it, with the size its PreReplication took; applied before its
    // begin-play on the client.
    ANetTestRock* First = ClientRock(Rig, 0);
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->Size, 3.f);
    EXPECT_EQ(First->PostNetReceives, 1);
    EXPECT_EQ(First->SizeAtPostNetReceive, 3.f);
    EXPECT_FALSE(First->bBegunAtFirstPostNetReceive);
    EXPECT_TRUE(First->HasActorBegunPlay());
    EXPECT_EQ(Rock->PreReplications, 1);
    Rig.Step(120);
    EXPECT_EQ(Rock->PreReplications, 1);

    // A player joining long after: read again for it, sent to it alone.
    Rig.AddClient("?Name=late");
    Rig.StepUntilJoined();
    ANetTestRock* Late = ClientRock(Rig, 1);
    ASSERT_NE(Late, nullptr);
    EXPECT_EQ(Late->Size, 3.f);
    EXPECT_EQ(Late->PostNetReceives, 1);
    EXPECT_EQ(Rock->PreReplications, 2);
    EXPECT_EQ(First->PostNetReceives, 1);

    // After a travel, a rock of the new world reaches every player joining it again.
    Rig.Travel();
    SpawnRock(Rig, 5.f);
    Rig.StepUntilJoined();
    for (int32 Index = 0; Index < Rig.NumClients(); ++Index)
    {
        SCOPED_TRACE(Rig.Client(Index).Name);
        ASSERT_NE(ClientRock(Rig, Index), nullptr);
        EXPECT_EQ(ClientRock(Rig, Index)->Size, 5.f);
    }
    EXPECT_EQ(Rig.Client(1).Driver->GetDropCounters().Total(), 0u);
}

TEST(Dormancy, ChangeWhileDormantIsSentOnlyAfterAFlushAndThenOnce)
{
    FNetTestRig Rig(32, {"?Name=one"});
    ANetTestRock* Rock = SpawnRock(Rig, 2.f);
    Rig.StepUntilJoined();
    ANetTestRock* Replica = ClientRock(Rig, 0);
    ASSERT_NE(Replica, nullptr);

    // Changed while dormant: not read, not sent.
    Rock->SizeSource = 4.f;
    const uint64 Before = BytesSentTo(Rig, 0);
    Rig.Step(60);
    EXPECT_EQ(BytesSentTo(Rig, 0), Before);
    EXPECT_EQ(Replica->Size, 2.f);
    EXPECT_EQ(Rock->PreReplications, 1);

    // Flushed: one read, the change sent once, then dormant again.
    On(Rig.Host(), [&] { Rock->FlushNetDormancy(); });
    Rig.Step(30);
    EXPECT_EQ(Replica->Size, 4.f);
    EXPECT_EQ(Replica->PostNetReceives, 2);
    EXPECT_EQ(Rock->PreReplications, 2);
    const uint64 AfterFlush = BytesSentTo(Rig, 0);
    EXPECT_GT(AfterFlush, Before);
    Rig.Step(60);
    EXPECT_EQ(BytesSentTo(Rig, 0), AfterFlush);
    EXPECT_EQ(Rock->PreReplications, 2);

    // A flush with nothing changed reads once and sends nothing.
    On(Rig.Host(), [&] { Rock->FlushNetDormancy(); });
    Rig.Step(30);
    EXPECT_EQ(BytesSentTo(Rig, 0), AfterFlush);
    EXPECT_EQ(Rock->PreReplications, 3);

    // Awake: read every pass and every change sent; dormant again: one more read, then none.
    On(Rig.Host(), [&] { Rock->SetNetDormancy(DORM_Awake); });
    Rig.Step(10);
    EXPECT_EQ(Rock->PreReplications, 13);
    Rock->SizeSource = 6.f;
    Rig.Step(30);
    EXPECT_EQ(Replica->Size, 6.f);
    EXPECT_EQ(Replica->PostNetReceives, 3);
    On(Rig.Host(), [&] { Rock->SetNetDormancy(DORM_DormantAll); });
    const int32 Reads = Rock->PreReplications;
    Rig.Step(30);
    EXPECT_EQ(Rock->PreReplications, Reads + 1);
}

TEST(Dormancy, DestroyedDormantActorClosesOnEveryClient)
{
    FNetTestRig Rig(33, {"?Name=one", "?Name=two"});
    ANetTestRock* Rock = SpawnRock(Rig, 2.f);
    Rig.StepUntilJoined();
    ASSERT_NE(ClientRock(Rig, 0), nullptr);
    ASSERT_NE(ClientRock(Rig, 1), nullptr);

    On(Rig.Host(), [&] { Rock->Destroy(); });
    Rig.Step(30);
    for (int32 Index = 0; Index < Rig.NumClients(); ++Index)
    {
        SCOPED_TRACE(Rig.Client(Index).Name);
        EXPECT_TRUE(FNetTestRig::FindAll<ANetTestRock>(*Rig.Client(Index).Machine).IsEmpty());
        EXPECT_EQ(Rig.Client(Index).Driver->GetDropCounters().Total(), 0u);
    }
}

TEST(Dormancy, OwnedActorAskingForDormancyStaysAwake)
{
    FNetTestRig Rig(34, {"?Name=one"});
    Rig.StepUntilJoined();
    ANetTestRock* Rock = SpawnRock(Rig, 2.f, Rig.HostController);
    Rig.Step(30);
    ASSERT_NE(ClientRock(Rig, 0), nullptr);

    const int32 Reads = Rock->PreReplications;
    Rock->SizeSource = 7.f;
    Rig.Step(30);
    EXPECT_EQ(Rock->PreReplications, Reads + 30);
    EXPECT_EQ(ClientRock(Rig, 0)->Size, 7.f);
    EXPECT_EQ(ClientRock(Rig, 0)->PostNetReceives, 2);
}
