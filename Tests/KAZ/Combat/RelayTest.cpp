/*
 * Tests the relay on a single machine that is its own server, so a call acts on the local copies
 * at once and no network time has to pass. The relay numbers the shots with a counter, spawns a
 * projectile for each number, and uses that number to find the projectile when an event or a
 * destroy comes in. The tests read the outcome from the list of live projectiles, the script event
 * log and the remote call log. Some call the multicast function directly, to give it types and ids
 * that the counter would not produce.
 */
#include "RelayTestClasses.h"

#include "Net/RemoteCallLog.h"
#include "Object/ClassFinder.h"
#include "Object/ScriptEventLog.h"
#include "World/World.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Ordered by weapon type: 0 is the laser, 1 plasma, 2 gatling and 3 tesla.
const char* const ProjectilePaths[] = {
    "/Game/Props/Blueprints/Projectiles/Laser/BP_LaserProj.BP_LaserProj_C",
    "/Game/Props/Blueprints/Projectiles/Plasma/BP_PlasmaProj.BP_PlasmaProj_C",
    "/Game/Props/Blueprints/Projectiles/Gatling/BP_GatlingProj.BP_GatlingProj_C",
    "/Game/Props/Blueprints/Projectiles/Tesla/BP_TeslaProj.BP_TeslaProj_C",
};

// The relay on one machine that is its own server; each test on a fresh machine.
class RelayTest : public ::testing::Test
{
protected:
    RelayTest() : Scope(Context) {}

    void SetUp() override
    {
        World.BeginPlay();
        Relay = World.SpawnActor<ARelayTestGameState>();
        ASSERT_NE(Relay, nullptr);
    }

    // A shot from the origin, facing +X, by player 7 at player 8.
    void Fire(int32 Type) { Relay->SpawnProjectile(Type, 7, 8, FTransform()); }

    // Keeps the order of the relay's list, so comparing with an array checks the spawn order as
    // well as the ids.
    TArray<int32> LiveIds()
    {
        TArray<int32> Ids;
        for (const ABaseProjectile* Projectile : Relay->GetLiveProjectiles())
        {
            Ids.Add(Projectile->m_ProjectileId);
        }
        return Ids;
    }
    // The names of the objects an event was raised on, oldest first (a destroyed one keeps its name).
    static TArray<FString> Receivers(FName Event)
    {
        TArray<FString> Names;
        for (const FScriptEventRecord& Record : FScriptEventLog::GetRecords(Event))
        {
            Names.Add(Record.ObjectName);
        }
        return Names;
    }
    // Reads the names through the pointers, so the objects must still exist. That holds for
    // projectiles destroyed in these tests, which do not flush destroyed actors before calling
    // this.
    static TArray<FString> Names(std::initializer_list<const UObject*> Objects)
    {
        TArray<FString> Result;
        for (const UObject* Object : Objects)
        {
            Result.Add(Object->GetName());
        }
        return Result;
    }

    // The order of these members matters. They are built from top to bottom and torn down in
    // reverse, so the scope is entered before the world is made and left after it is gone.
    FMachineContext Context{"relay"};
    FMachineScope Scope;
    UWorld World;
    ARelayTestGameState* Relay = nullptr;
};
} // namespace

TEST_F(RelayTest, LaserShotTakesTwoIdsEveryOtherShotOne)
{
    // Ids 0 and 1 go to the first laser shot, 2 to 4 to the three single shots, and 5 and 6 to the
    // second laser shot. The counter therefore reads 2, 5 and 7.
    Fire(0);
    EXPECT_EQ(Relay->GetNextProjectileId(), 2);
    Fire(1);
    Fire(2);
    Fire(3);
    EXPECT_EQ(Relay->GetNextProjectileId(), 5);
    Fire(0);
    EXPECT_EQ(Relay->GetNextProjectileId(), 7);

    struct FExpected
    {
        int32 Id;
        UClass* Class;
        int32 Type;
        FVector Muzzle;
    };
    // In each laser pair the copy at +300 gets the lower id. The tests below that call the two
    // Right and Left rely on this order.
    const FExpected Expected[] = {
        {0, ARelayTestLaser::StaticClass(), 0, {0, 300, 0}},
        {1, ARelayTestLaser::StaticClass(), 0, {0, -300, 0}},
        {2, ARelayTestPlasma::StaticClass(), 1, {0, 0, 0}},
        {3, ARelayTestGatling::StaticClass(), 2, {0, 0, 0}},
        {4, ARelayTestTesla::StaticClass(), 3, {0, 0, 0}},
        {5, ARelayTestLaser::StaticClass(), 0, {0, 300, 0}},
        {6, ARelayTestLaser::StaticClass(), 0, {0, -300, 0}},
    };
    const TArray<ABaseProjectile*> Live = Relay->GetLiveProjectiles();
    const TArray<FScriptEventRecord> Initialized = FScriptEventLog::GetRecords("OnInitializeProjectile");
    // The loop uses one index for the live list and the event log, so both must have seven entries
    // in spawn order.
    ASSERT_EQ(Live.Num(), 7);
    ASSERT_EQ(Initialized.Num(), 7);
    for (int32 Index = 0; Index < 7; ++Index)
    {
        SCOPED_TRACE(Index);
        const ABaseProjectile* Projectile = Live[Index];
        EXPECT_EQ(Projectile->m_ProjectileId, Expected[Index].Id);
        EXPECT_EQ(Projectile->GetClass(), Expected[Index].Class);
        EXPECT_EQ(Projectile->GetOwnerId(), 7);
        EXPECT_EQ(Projectile->GetTargetId(), 8);
        EXPECT_TRUE(Projectile->GetActorLocation().Equals(Expected[Index].Muzzle, 1e-3f));
        // Turned towards the aim point, 50,000 ahead and 200 up: the two lasers converge.
        const FVector Towards = (FVector(50000, 0, 200) - Expected[Index].Muzzle).GetSafeNormal();
        // From (0, 300, 0) the way to the aim point is (50000, -300, 200), from (0, -300, 0) it is
        // (50000, 300, 200). A shot from the middle only tilts up slightly.
        EXPECT_TRUE(Projectile->GetActorForwardVector().Equals(Towards, 1e-4f));
        EXPECT_EQ(Initialized[Index].Object.Get(), Projectile);
        EXPECT_EQ(Initialized[Index].Args.Get<int32>("_Type", -1), Expected[Index].Type);
    }
}

TEST_F(RelayTest, InvalidWeaponTypesTakeNoIdAndSendNothing)
{
    // The values next to the valid range of 0 to 3, and the two ends of the integer range.
    for (const int32 Type : {-1, 4, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()})
    {
        Fire(Type);
    }
    EXPECT_EQ(Relay->GetNextProjectileId(), 0);
    EXPECT_EQ(FRemoteCallLog::Count("RPC_SpawnProjectileOnClients"), 0);
    EXPECT_TRUE(Relay->GetLiveProjectiles().IsEmpty());

    // A spawn multicast off the wire with a type outside the table spawns nothing either.
    Relay->RPC_SpawnProjectileOnClients(7, 7, 8, 0, FTransform());
    EXPECT_TRUE(Relay->GetLiveProjectiles().IsEmpty());
    // The class path was looked up once for the table, and the refused types caused no further
    // lookup.
    EXPECT_EQ(GetAssetPathLookupCount(ProjectilePaths[0]), 1);
}

TEST_F(RelayTest, ClassTableLookedUpOncePerProcess)
{
    // The fixture has already spawned one game state. Two more must use the table that is there,
    // so the count for each path stays at one.
    World.SpawnActor<ADeathMatch_GameState>();
    World.SpawnActor<ADeathMatch_GameState>();
    for (const char* Path : ProjectilePaths)
    {
        EXPECT_EQ(GetAssetPathLookupCount(Path), 1) << Path;
    }
    // The nearest indices on either side of the table give null instead of reading past its ends.
    EXPECT_EQ(Relay->GetProjectileClass(-1), nullptr);
    EXPECT_EQ(Relay->GetProjectileClass(4), nullptr);
}

TEST_F(RelayTest, EventsReachTheCopyWithThatIdOnly)
{
    // The laser takes ids 0 and 1, so the plasma shot that follows has id 2.
    Fire(0);
    Fire(1);
    ABaseProjectile* Right = Relay->FindLiveProjectile(0);
    ABaseProjectile* Left = Relay->FindLiveProjectile(1);
    ABaseProjectile* Plasma = Relay->FindLiveProjectile(2);
    ASSERT_TRUE(Right && Left && Plasma);

    Relay->ServerLaunchProjectileLerp(1, FVector(1, 2, 3), FVector(4, 5, 6));
    const TArray<FScriptEventRecord> Launches = FScriptEventLog::GetRecords("LaunchLerpEvent");
    ASSERT_EQ(Launches.Num(), 1);
    EXPECT_EQ(Launches[0].Object.Get(), Left);
    EXPECT_EQ(Launches[0].Args.Get<FVector>("_StartLocation"), FVector(1, 2, 3));
    EXPECT_EQ(Launches[0].Args.Get<FVector>("_EndLocation"), FVector(4, 5, 6));

    Relay->ServerLostProjectileTarget(2);
    // Losing the target clears that one field; the owner and the id stay as they were.
    EXPECT_EQ(Plasma->GetTargetId(), -1);
    EXPECT_EQ(Plasma->GetOwnerId(), 7);
    EXPECT_EQ(Plasma->m_ProjectileId, 2);
    EXPECT_EQ(Right->GetTargetId(), 8);

    Relay->ServerSpawnProjectileImpact(0, FVector(9, 9, 9), true);
    const TArray<FScriptEventRecord> Impacts = FScriptEventLog::GetRecords("SpawnImpactEvent");
    ASSERT_EQ(Impacts.Num(), 1);
    EXPECT_EQ(Impacts[0].Object.Get(), Right);
    EXPECT_EQ(Impacts[0].Args.Get<FVector>("_Location"), FVector(9, 9, 9));
    EXPECT_TRUE(Impacts[0].Args.Get<bool>("_IsAsteroid"));

    Relay->DestroyProjectile(1);
    EXPECT_EQ(Receivers("OnDeathCallback"), Names({Left}));
    EXPECT_TRUE(Left->IsActorBeingDestroyed());
    // The destroyed copy leaves the list at once, although the actor itself has not been removed
    // from memory yet.
    EXPECT_EQ(LiveIds(), (TArray<int32>{0, 2}));
}

TEST_F(RelayTest, UnknownAndGoneIdsAreIgnored)
{
    Fire(1);
    Fire(1);
    ABaseProjectile* First = Relay->FindLiveProjectile(0);
    ASSERT_NE(First, nullptr);

    // Destroyed through the relay, then by its own script: neither is reached again.
    Relay->DestroyProjectile(0);
    // This destroy does not go through the relay, which must find out by itself that the
    // projectile is gone.
    Relay->FindLiveProjectile(1)->Destroy();
    // Id 0 was destroyed by the relay, id 1 by its own call, and 99 and -1 were never given out.
    for (const int32 Id : {0, 1, 99, -1})
    {
        Relay->ServerLaunchProjectileLerp(Id, FVector(1, 0, 0), FVector(2, 0, 0));
        Relay->ServerLostProjectileTarget(Id);
        Relay->ServerSpawnProjectileImpact(Id, FVector(3, 0, 0), false);
        Relay->DestroyProjectile(Id);
    }
    EXPECT_EQ(FScriptEventLog::Count("LaunchLerpEvent"), 0);
    EXPECT_EQ(FScriptEventLog::Count("SpawnImpactEvent"), 0);
    // One death callback in all, from the relay's first destroy. The projectile that destroyed
    // itself raises none, and a repeated destroy adds none.
    EXPECT_EQ(Receivers("OnDeathCallback"), Names({First}));
    EXPECT_TRUE(Relay->GetLiveProjectiles().IsEmpty());
    // Ids of destroyed shots are not given out again, so a late event cannot reach a newer
    // projectile.
    EXPECT_EQ(Relay->GetNextProjectileId(), 2);
}

TEST_F(RelayTest, FailedSpawnsTakeTheirIdAndListNothing)
{
    // Refuses the first of the laser's two spawns. The second still goes ahead with id 1 and its
    // own side at -300; it does not move up to id 0.
    ARelayTestProjectile::RefuseNextSpawns(1);
    Fire(0);
    EXPECT_EQ(LiveIds(), (TArray<int32>{1}));
    EXPECT_TRUE(Relay->FindLiveProjectile(1)->GetActorLocation().Equals(FVector(0, -300, 0), 1e-3f));

    // A type in range but without a class is still an accepted shot: it takes id 2 and moves the
    // counter to 3, yet spawns nothing.
    Relay->SetProjectileClass(2, nullptr);
    Fire(2);
    EXPECT_EQ(LiveIds(), (TArray<int32>{1}));
    EXPECT_EQ(Relay->GetNextProjectileId(), 3);
}

TEST_F(RelayTest, TwoEntriesWithOneIdTheOlderActs)
{
    // The multicast is called directly, because the counter would never give one id to two shots.
    Relay->RPC_SpawnProjectileOnClients(1, 7, 8, 5, FTransform());
    Relay->RPC_SpawnProjectileOnClients(1, 7, 8, 5, FTransform());
    const TArray<ABaseProjectile*> Both = Relay->GetLiveProjectiles();
    ASSERT_EQ(Both.Num(), 2);

    // The first impact, the lost target and the destroy all act on the older copy. Once that is
    // gone, the second impact finds the younger one, which still has its target 8.
    Relay->ServerSpawnProjectileImpact(5, FVector::ZeroVector, false);
    Relay->ServerLostProjectileTarget(5);
    Relay->DestroyProjectile(5);
    Relay->ServerSpawnProjectileImpact(5, FVector::ZeroVector, false);
    EXPECT_EQ(Receivers("SpawnImpactEvent"), Names({Both[0], Both[1]}));
    EXPECT_EQ(Receivers("OnDeathCallback"), Names({Both[0]}));
    EXPECT_EQ(Both[1]->GetTargetId(), 8);
    EXPECT_EQ(Relay->GetLiveProjectiles(), (TArray<ABaseProjectile*>{Both[1]}));
}

TEST_F(RelayTest, LaserIdsWrapInsteadOfOverflowing)
{
    // The second laser takes the id after the one passed in. After 2147483647 that is -2147483648;
    // a plain signed addition would be undefined behaviour in C++.
    Relay->RPC_SpawnProjectileOnClients(0, 7, 8, std::numeric_limits<int32>::max(), FTransform());
    EXPECT_EQ(LiveIds(),
              (TArray<int32>{std::numeric_limits<int32>::max(), std::numeric_limits<int32>::min()}));
}
