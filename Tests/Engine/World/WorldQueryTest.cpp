/*
 * Checks the world's collision queries against a fixed row of three bodies on the X axis: single
 * and multi line traces, the test for blocked spots, and the search for a free one. Traces run
 * along the row from the origin, so a hit's distance equals its X and tells which body was met.
 * Single tests then ignore, disable, destroy or add bodies to change what the next query should
 * find.
 */
#include "Support/WorldTestActors.h"

#include <gtest/gtest.h>

namespace
{
// Along +X from the origin: a pawn at 1000, a dynamic sphere at 2000, a static wall at 3000.
class WorldQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Pawn = SpawnTestPawn(World, FVector(1000.f, 0.f, 0.f), 1);
        Dynamic = SpawnTestSphere(World, FVector(2000.f, 0.f, 0.f), 100.f, ECC_WorldDynamic);
        // The half size of 100 along X puts the near face at 2900. The 1000 to the sides and in
        // height makes it far larger than the other bodies.
        Wall =
            SpawnTestBox(World, FVector(3000.f, 0.f, 0.f), FVector(100.f, 1000.f, 1000.f), ECC_WorldStatic);
    }

    UWorld World;
    ATestPawn* Pawn = nullptr;
    ATestSphereActor* Dynamic = nullptr;
    ATestBoxActor* Wall = nullptr;
    const FVector Start = FVector::ZeroVector;
    const FVector End = FVector(10000.f, 0.f, 0.f);
};
} // namespace

TEST_F(WorldQueryTest, LineTraceHonoursObjectTypesAndIgnoredActors)
{
    struct FCase
    {
        const char* Name;
        FCollisionObjectQueryParams ObjectTypes;
        TArray<const AActor*> Ignored;
        // Null stands for a trace that must miss; ExpectedX is then not looked at.
        AActor* Expected;
        float ExpectedX;
    };
    const FCollisionObjectQueryParams All(FCollisionObjectQueryParams::AllObjects);
    const FCollisionObjectQueryParams AllButPawns(FCollisionObjectQueryParams::AllButPawns);
    // Expected values are the near surfaces, each 100 before the body's centre: 900, 1900 and
    // 2900. An empty set of object types matches nothing instead of everything.
    const FCase Cases[] = {
        {"all objects", All, {}, Pawn, 900.f},
        {"all but pawns", AllButPawns, {}, Dynamic, 1900.f},
        {"static only", FCollisionObjectQueryParams(ECC_WorldStatic), {}, Wall, 2900.f},
        {"pawn and dynamic ignored", All, {Pawn, Dynamic}, Wall, 2900.f},
        {"vehicles only", FCollisionObjectQueryParams(ECC_Vehicle), {}, nullptr, 0.f},
        {"empty set", FCollisionObjectQueryParams(), {}, nullptr, 0.f},
    };
    for (const FCase& Case : Cases)
    {
        FCollisionQueryParams Params(FName("Test"), false);
        Params.AddIgnoredActors(Case.Ignored);
        FHitResult Hit;
        const bool bHit = World.LineTraceSingleByObjectType(Hit, Start, End, Case.ObjectTypes, Params);
        EXPECT_EQ(bHit, Case.Expected != nullptr) << Case.Name;
        // Checked on a miss as well, where the result must name no actor.
        EXPECT_EQ(Hit.GetActor(), Case.Expected) << Case.Name;
        if (Case.Expected)
        {
            EXPECT_NEAR(Hit.Location.X, Case.ExpectedX, 0.5f) << Case.Name;
            EXPECT_NEAR(Hit.Distance, Case.ExpectedX, 0.5f) << Case.Name;
            EXPECT_EQ(Hit.GetComponent()->GetOwner(), Case.Expected) << Case.Name;
        }
    }
}

TEST_F(WorldQueryTest, DisabledAndDestroyedBodiesAreNotMet)
{
    const FCollisionObjectQueryParams All(FCollisionObjectQueryParams::AllObjects);
    FHitResult Hit;
    // The pawn stays in the world with its collision off, so the trace has to pass through it to
    // the sphere at 2000.
    Pawn->Sphere->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    ASSERT_TRUE(World.LineTraceSingleByObjectType(Hit, Start, End, All));
    EXPECT_EQ(Hit.GetActor(), Dynamic);
    Dynamic->Destroy();
    ASSERT_TRUE(World.LineTraceSingleByObjectType(Hit, Start, End, All));
    EXPECT_EQ(Hit.GetActor(), Wall);
    // A line without length answers no hit, though the wall is still standing.
    EXPECT_FALSE(World.LineTraceSingleByObjectType(Hit, Start, Start, All));
}

TEST_F(WorldQueryTest, MultiHitSweepReturnsEveryHitNearestFirst)
{
    // Spawned out of distance order, so the order comes from the distances.
    SpawnTestSphere(World, FVector(500.f, 0.f, 0.f), 50.f, ECC_PhysicsBody);
    const FCollisionObjectQueryParams All(FCollisionObjectQueryParams::AllObjects);
    TArray<FHitResult> Hits;
    // The default FCollisionShape has no size, so the sweep acts as a line that goes on past its
    // first hit. The ignored actor is the sphere at 2000, which leaves a gap at 1900.
    ASSERT_TRUE(World.SweepMultiByObjectType(Hits, Start, End, FQuat::Identity, All, FCollisionShape(),
                                             FCollisionQueryParams(FName("Test"), false, Dynamic)));
    TArray<float> Distances;
    TArray<FString> Actors;
    for (const FHitResult& Hit : Hits)
    {
        // Rounded so that small contact errors do not break the exact comparison below: 500 - 50 =
        // 450, 1000 - 100 = 900, 3000 - 100 = 2900.
        Distances.Add(std::round(Hit.Distance));
        Actors.Add(Hit.GetActor()->GetName());
    }
    EXPECT_EQ(Distances, (TArray<float>{450.f, 900.f, 2900.f}));
    EXPECT_EQ(Actors[1], Pawn->GetName());
    EXPECT_EQ(Actors[2], Wall->GetName());

    // A shape with a size is not swept.
    EXPECT_FALSE(World.SweepMultiByObjectType(Hits, Start, End, FQuat::Identity, All,
                                              FCollisionShape::MakeSphere(10.f)));
    EXPECT_TRUE(Hits.IsEmpty());
}

TEST_F(WorldQueryTest, EncroachmentAndFreeSpotSearchOnSimpleLayouts)
{
    // The class's default object lends its shape and is not spawned, so it adds no body to the
    // world that the query could meet.
    const AActor* Shape = ATestPawn::StaticClass()->GetDefaultObject<AActor>();
    struct FCase
    {
        const char* Name;
        FVector Location;
        bool bEncroaches;
    };
    // The wall's near face is at 2900. A centre at 2850 lies in front of it and still encroaches
    // through the shape's size, while 2700 leaves enough room.
    const FCase Cases[] = {
        {"inside the wall", FVector(3000.f, 0.f, 0.f), true},
        {"touching into the wall", FVector(2850.f, 0.f, 0.f), true},
        {"clear of the wall", FVector(2700.f, 0.f, 0.f), false},
        {"on the pawn", FVector(1050.f, 0.f, 0.f), true},
        {"open space", FVector(0.f, 5000.f, 0.f), false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(World.EncroachingBlockingGeometry(Shape, Case.Location, FRotator::ZeroRotator),
                  Case.bEncroaches)
            << Case.Name;
    }

    // A body that does not block, and the tested actor's own body, do not count.
    Dynamic->Sphere->SetCollisionResponseToAllChannels(ECR_Overlap);
    EXPECT_FALSE(World.EncroachingBlockingGeometry(Shape, FVector(2000.f, 0.f, 0.f), FRotator::ZeroRotator));
    // The pawn is tested at the very spot it occupies, where its own body would otherwise count as
    // a blocker.
    EXPECT_FALSE(World.EncroachingBlockingGeometry(Pawn, FVector(1000.f, 0.f, 0.f), FRotator::ZeroRotator));

    // A spot just inside the wall's face has free room nearby; the centre of a huge block has none.
    FVector Spot(2850.f, 0.f, 0.f);
    ASSERT_TRUE(World.FindTeleportSpot(Shape, Spot, FRotator::ZeroRotator));
    EXPECT_FALSE(World.EncroachingBlockingGeometry(Shape, Spot, FRotator::ZeroRotator));
    // The block reaches 20000 from its centre in each direction, which is more than the search
    // covers.
    SpawnTestBox(World, FVector(0.f, 0.f, -50000.f), FVector(20000.f));
    FVector Buried(0.f, 0.f, -50000.f);
    EXPECT_FALSE(World.FindTeleportSpot(Shape, Buried, FRotator::ZeroRotator));
    // A failed search leaves the caller's location untouched.
    EXPECT_EQ(Buried, FVector(0.f, 0.f, -50000.f));
}

TEST(WorldEmptyQueryTest, EmptyWorldAnswersNoHit)
{
    // Nothing is spawned, so the queries run against a world without a single body and must return
    // cleanly.
    UWorld World;
    FHitResult Hit;
    TArray<FHitResult> Hits;
    const FCollisionObjectQueryParams All(FCollisionObjectQueryParams::AllObjects);
    EXPECT_FALSE(World.LineTraceSingleByObjectType(Hit, FVector::ZeroVector, FVector(100.f, 0.f, 0.f), All));
    EXPECT_FALSE(Hit.bBlockingHit);
    EXPECT_FALSE(World.LineTraceMultiByObjectType(Hits, FVector::ZeroVector, FVector(100.f, 0.f, 0.f), All));
    const AActor* Shape = ATestPawn::StaticClass()->GetDefaultObject<AActor>();
    EXPECT_FALSE(World.EncroachingBlockingGeometry(Shape, FVector::ZeroVector, FRotator::ZeroRotator));
}
