/*
 * Checks a projectile's ids, script events, shield impact, beam and pawn lookup in small worlds.
 * The script event log is shared by all tests, so the fixture empties it before and after each
 * one. Tests that run a table of cases with spawned obstacles or impacts build a new world per
 * case, so that no case sees the actors of another. A projectile constructed directly, without
 * SpawnActor, stands for one that has no world.
 */
#include "Combat/BaseProjectile.h"
#include "Framework/PlayerState.h"
#include "Object/ScriptEventLog.h"
#include "Support/WorldTestActors.h"
#include "World/ParticleSystemComponent.h"

#include <gtest/gtest.h>

namespace
{
// A shield impact that asks for a placement test, so a blocked origin refuses it.
class ATestShieldImpact : public ATestSphereActor
{
    KAZ_DECLARE_CLASS(ATestShieldImpact, ATestSphereActor)

public:
    ATestShieldImpact()
    {
        bCollideWhenPlacing = true;
        Sphere->SetSphereRadius(10.f);
        Sphere->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
        Sphere->SetCollisionResponseToAllChannels(ECR_Overlap);
    }
};

// A projectile with a root (as the projectile scripts give it) whose shield impact class the test
// chooses.
class ATestProjectile : public ABaseProjectile
{
    KAZ_DECLARE_CLASS(ATestProjectile, ABaseProjectile)

public:
    ATestProjectile() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }
    void SetShieldImpactClass(UClass* Class) { m_ShieldImpactClass = Class; }
    // The flag tells that an impact was attempted, not that one exists: it is also set when the
    // spawn is refused or no class is given.
    bool HasSpawnedShieldImpact() const { return m_ShieldImpactSpawned; }
};

int32 CountImpacts(const UWorld& World)
{
    int32 Count = 0;
    for (const auto& Actor : World.GetActorList())
    {
        // Impacts already marked for destruction are left out, as they can still be in the actor
        // list.
        Count += Actor->IsA<ATestShieldImpact>() && !Actor->IsPendingKill() ? 1 : 0;
    }
    return Count;
}

class BaseProjectileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Records left by an earlier test would upset the exact counts and the indexing from 0.
        FScriptEventLog::Clear();
        World.BeginPlay();
    }
    void TearDown() override { FScriptEventLog::Clear(); }

    ATestProjectile* SpawnProjectile(const FVector& Location, const FRotator& Rotation)
    {
        auto* Projectile =
            World.SpawnActor<ATestProjectile>(ATestProjectile::StaticClass(), Location, Rotation);
        // Set after the spawn, so the class is not yet there for anything that runs while the
        // projectile is being spawned.
        Projectile->SetShieldImpactClass(ATestShieldImpact::StaticClass());
        return Projectile;
    }

    UWorld World;
};
} // namespace

KAZ_IMPLEMENT_CLASS(ATestShieldImpact)
KAZ_IMPLEMENT_CLASS(ATestProjectile)

TEST_F(BaseProjectileTest, FreshProjectileAndInitialisation)
{
    ABaseProjectile* Projectile = World.SpawnActor<ABaseProjectile>(ABaseProjectile::StaticClass());
    ASSERT_NE(Projectile, nullptr);
    // 0 does not mean unset here, since the relay also gives 0 to its first shot. For owner and
    // target, -1 means none.
    EXPECT_EQ(Projectile->m_ProjectileId, 0);
    EXPECT_EQ(Projectile->GetOwnerId(), -1);
    EXPECT_EQ(Projectile->GetTargetId(), -1);
    EXPECT_TRUE(Projectile->PrimaryActorTick.bCanEverTick);

    // The arguments are type, owner, target and id. Just the type travels with the event, as the
    // record below shows.
    Projectile->InitializeProjectile(2, 5, 7, 41);
    EXPECT_EQ(Projectile->GetOwnerId(), 5);
    EXPECT_EQ(Projectile->GetTargetId(), 7);
    EXPECT_EQ(Projectile->m_ProjectileId, 41);
    Projectile->SetTargetId(-1);
    EXPECT_EQ(Projectile->GetTargetId(), -1);

    // Only InitializeProjectile raises an event.
    ASSERT_EQ(FScriptEventLog::GetRecords().size(), 1u);
    const FScriptEventRecord& Record = FScriptEventLog::GetRecords()[0];
    EXPECT_EQ(Record.Event, FName("OnInitializeProjectile"));
    EXPECT_EQ(Record.Args.ToString(), FString("_Type=2"));
}

TEST_F(BaseProjectileTest, ScriptEventsCarryTheirDeclaredArguments)
{
    ABaseProjectile* Projectile = SpawnProjectile(FVector::ZeroVector, FRotator::ZeroRotator);
    Projectile->LaunchLerpEvent(FVector(1.f, 2.f, 3.f), FVector(4.f, 5.f, 6.f));
    Projectile->SpawnImpactEvent(FVector(7.f, 8.f, 9.f), true);
    Projectile->OnDeathCallback();
    TArray<FString> Seen;
    for (const FScriptEventRecord& Record : FScriptEventLog::GetRecords())
    {
        // Turning each record into one string lets a single comparison check the events, their
        // order, and the names and values of their arguments. It also shows that spawning the
        // projectile raised no event.
        Seen.Add(Record.Event.ToString() + "(" + Record.Args.ToString() + ")");
    }
    EXPECT_EQ(
        Seen,
        (TArray<FString>{
            "LaunchLerpEvent(_StartLocation=X=1.000 Y=2.000 Z=3.000, _EndLocation=X=4.000 Y=5.000 Z=6.000)",
            "SpawnImpactEvent(_Location=X=7.000 Y=8.000 Z=9.000, _IsAsteroid=true)",
            "OnDeathCallback()",
        }));
}

TEST_F(BaseProjectileTest, ShieldImpactSpawnsOnceTurnedTowardsTheImpact)
{
    struct FCase
    {
        FVector Up;
        float Pitch;
        float Yaw;
    };
    // Straight up gives a pitch of 90 whatever the length of the vector, and -X gives a yaw of
    // 180. A zero vector has no direction and leaves the rotation at zero.
    const FCase Cases[] = {
        {FVector(0.f, 0.f, 50000.f), 90.f, 0.f},
        {FVector(-100.f, 0.f, 0.f), 0.f, 180.f},
        {FVector(0.f, 0.f, 0.f), 0.f, 0.f},
    };
    for (const FCase& Case : Cases)
    {
        // The projectile spawns its impact once at most, so each direction needs a projectile and
        // a world of its own.
        UWorld CaseWorld;
        auto* Projectile = CaseWorld.SpawnActor<ATestProjectile>(ATestProjectile::StaticClass());
        Projectile->SetShieldImpactClass(ATestShieldImpact::StaticClass());
        Projectile->Spawn_Impact_On_Shield(Case.Up);
        // A second call towards +Y would give a yaw of 90 if it took effect. The checks below
        // expect one impact that still has the rotation of the first call.
        Projectile->Spawn_Impact_On_Shield(FVector(0.f, 1.f, 0.f));
        ASSERT_EQ(CountImpacts(CaseWorld), 1) << Case.Up.ToString();
        AActor* Impact = nullptr;
        for (const auto& Actor : CaseWorld.GetActorList())
        {
            Impact = Actor->IsA<ATestShieldImpact>() ? Actor.get() : Impact;
        }
        EXPECT_EQ(Impact->GetActorLocation(), FVector::ZeroVector);
        EXPECT_NEAR(Impact->GetActorRotation().Pitch, Case.Pitch, 1e-3f) << Case.Up.ToString();
        // Yaws of 180 and -180 are the same direction, so the sign is dropped.
        EXPECT_NEAR(FMath::Abs(Impact->GetActorRotation().Yaw), Case.Yaw, 1e-3f) << Case.Up.ToString();
    }
}

TEST_F(BaseProjectileTest, ShieldImpactIsNotRetriedAfterAFailedSpawn)
{
    // The projectile at x = 100 is clear of the wall, which reaches from -50 to 50. The impact is
    // refused all the same, because it is placed at the world origin and not at the projectile.
    ATestProjectile* Projectile = SpawnProjectile(FVector(100.f, 0.f, 0.f), FRotator::ZeroRotator);
    // A wall at the origin refuses the impact, which asks for a placement test.
    ATestBoxActor* Wall = SpawnTestBox(World, FVector::ZeroVector, FVector(50.f));
    Projectile->Spawn_Impact_On_Shield(FVector(0.f, 0.f, 1.f));
    EXPECT_EQ(CountImpacts(World), 0);
    // The failed attempt has used up the projectile's single try.
    EXPECT_TRUE(Projectile->HasSpawnedShieldImpact());

    // With the wall gone a new attempt would succeed, so a count that stays at zero proves that
    // none was made.
    Wall->Destroy();
    Projectile->Spawn_Impact_On_Shield(FVector(0.f, 0.f, 1.f));
    EXPECT_EQ(CountImpacts(World), 0);

    // An empty class counts as spawned as well; and without a world nothing happens.
    ATestProjectile* Empty = SpawnProjectile(FVector::ZeroVector, FRotator::ZeroRotator);
    Empty->SetShieldImpactClass(nullptr);
    Empty->Spawn_Impact_On_Shield(FVector(0.f, 0.f, 1.f));
    EXPECT_TRUE(Empty->HasSpawnedShieldImpact());
    // Never spawned, so it belongs to no world. Its flag stays false, which means that the missing
    // world is noticed before the attempt is recorded.
    ATestProjectile Loose;
    Loose.Spawn_Impact_On_Shield(FVector(0.f, 0.f, 1.f));
    EXPECT_FALSE(Loose.HasSpawnedShieldImpact());
}

TEST_F(BaseProjectileTest, BeamEndsAtTheFirstObstacleThatIsNotAPawn)
{
    struct FCase
    {
        const char* Name;
        bool bWall;
        bool bPawn;
        // Measured from the start of the beam, not from the projectile. The beam is 20000 long
        // when nothing stops it.
        float ExpectedLength;
    };
    // The ratio handed back is the length divided by 20000, so the wall at 5000 gives 0.25 and a
    // free beam gives 1.
    const FCase Cases[] = {
        {"nothing in range", false, false, 20000.f},
        {"wall at 5000", true, false, 5000.f},
        {"ship before the wall", true, true, 5000.f},
        {"ship alone", false, true, 20000.f},
    };
    // The projectile faces +Y; the beam starts beside it.
    const FVector Start(0.f, 100.f, 0.f);
    // Must agree with the yaw of 90 the projectile is spawned with, as the expected end point is
    // worked out from this vector.
    const FVector Forward(0.f, 1.f, 0.f);
    for (const FCase& Case : Cases)
    {
        UWorld CaseWorld;
        auto* Projectile = CaseWorld.SpawnActor<ATestProjectile>(
            ATestProjectile::StaticClass(), FVector::ZeroVector, FRotator(0.f, 90.f, 0.f));
        if (Case.bWall)
        {
            // The box is centred at 5100 and reaches 100 to either side along the beam, so its
            // near face is at 5000.
            SpawnTestBox(CaseWorld, Start + Forward * 5100.f, FVector(1000.f, 100.f, 1000.f),
                         ECC_WorldStatic);
        }
        if (Case.bPawn)
        {
            // At 2000 the pawn stands nearer than the wall. A beam that stopped at pawns would end
            // here and fail both ship cases.
            SpawnTestPawn(CaseWorld, Start + Forward * 2000.f, 3);
        }
        UParticleSystemComponent Emitter;
        UParticleSystemComponent Little;
        // No beam gives a negative ratio, so a value that was never written fails the check.
        float Ratio = -1.f;
        Projectile->CreateBeam(&Emitter, &Little, Start, Ratio, 99);

        const FVector End = Start + Forward * Case.ExpectedLength;
        EXPECT_NEAR(Ratio, Case.ExpectedLength / 20000.f, 1e-4f) << Case.Name;
        EXPECT_EQ(Emitter.GetComponentScale(), FVector(10.f)) << Case.Name;
        EXPECT_EQ(Little.GetComponentScale(), FVector(5.f)) << Case.Name;
        EXPECT_EQ(Emitter.GetBeamSourcePoint(0, 0), Start) << Case.Name;
        // The next line reads the optional, which must hold a value by then.
        ASSERT_TRUE(Emitter.GetBeamTargetPoint(0, 0).has_value()) << Case.Name;
        EXPECT_TRUE(Emitter.GetBeamTargetPoint(0, 0)->Equals(End, 0.5f)) << Case.Name;
        // The second component gets three beams, at indices 0 to 2, all between the same two
        // points. Index 3 must stay without a target, while the first component is checked at
        // index 0.
        for (int32 Index = 0; Index < 3; ++Index)
        {
            EXPECT_EQ(Little.GetBeamSourcePoint(Index, 0), Start) << Case.Name;
            ASSERT_TRUE(Little.GetBeamTargetPoint(Index, 0).has_value()) << Case.Name;
            EXPECT_TRUE(Little.GetBeamTargetPoint(Index, 0)->Equals(End, 0.5f)) << Case.Name;
        }
        EXPECT_FALSE(Little.GetBeamTargetPoint(3, 0).has_value()) << Case.Name;
    }
}

TEST_F(BaseProjectileTest, BeamWithAMissingEmitterOrWorldChangesNothing)
{
    ATestProjectile* Projectile = SpawnProjectile(FVector::ZeroVector, FRotator::ZeroRotator);
    UParticleSystemComponent Emitter;
    float Ratio = 0.7f;
    // Each of the two calls leaves out one component and passes the other, so the one that is
    // present must not be changed before both have been checked.
    Projectile->CreateBeam(&Emitter, nullptr, FVector::ZeroVector, Ratio, 0);
    Projectile->CreateBeam(nullptr, &Emitter, FVector::ZeroVector, Ratio, 0);
    ATestProjectile Loose;
    UParticleSystemComponent Little;
    Loose.CreateBeam(&Emitter, &Little, FVector::ZeroVector, Ratio, 0);
    // All three calls share this ratio and this emitter, so one set of checks after the last call
    // covers them all. A scale of 1 is the untouched value; a beam would have set 10.
    EXPECT_FLOAT_EQ(Ratio, 0.7f);
    EXPECT_EQ(Emitter.GetComponentScale(), FVector(1.f));
    EXPECT_FALSE(Emitter.GetBeamTargetPoint(0, 0).has_value());
}

TEST_F(BaseProjectileTest, PawnByIdSkipsStalePawnsAndPawnsWithoutPlayerState)
{
    ABaseProjectile* Projectile = SpawnProjectile(FVector::ZeroVector, FRotator::ZeroRotator);
    // This pawn shares id 4 with the live one and is spawned first, so a search from the front of
    // the list meets it first.
    ATestPawn* Gone = SpawnTestPawn(World, FVector(1000.f, 0.f, 0.f), 4);
    SpawnTestPawn(World, FVector(2000.f, 0.f, 0.f), std::nullopt);
    ATestPawn* Live = SpawnTestPawn(World, FVector(3000.f, 0.f, 0.f), 4);
    ATestPawn* Other = SpawnTestPawn(World, FVector(4000.f, 0.f, 0.f), 9);
    Gone->Destroy();
    // Makes sure the destroyed pawn still has its entry in the list; otherwise there would be
    // nothing for the lookup to skip.
    ASSERT_TRUE(World.GetPawnList()[0].IsStale());

    struct FCase
    {
        int32 Id;
        APawn* Expected;
    };
    // Nobody carries -1 or 0 yet. In particular, the pawn without a player state must not be found
    // under -1.
    const FCase Cases[] = {{4, Live}, {9, Other}, {-1, nullptr}, {0, nullptr}};
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Projectile->GetPawnById(Case.Id), Case.Expected) << Case.Id;
    }
    // -1 is an id like another when a player state carries it.
    ATestPawn* Minus = SpawnTestPawn(World, FVector(5000.f, 0.f, 0.f), -1);
    EXPECT_EQ(Projectile->GetPawnById(-1), Minus);

    // A pawn whose player state was destroyed no longer matches, and reading it is safe.
    Other->GetPlayerState()->Destroy();
    // Carries out the pending destruction, so the lookup meets a pawn whose player state is gone
    // and not just marked.
    World.FlushDestroyedActors();
    EXPECT_EQ(Projectile->GetPawnById(9), nullptr);

    // Without a world there is no pawn list to search, and the result is null.
    ATestProjectile Loose;
    EXPECT_EQ(Loose.GetPawnById(4), nullptr);
}
