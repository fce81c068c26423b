#include "CollisionSceneTestSupport.h"

#include <cmath>
#include <limits>
#include <random>

namespace
{
struct FEncroachCase
{
    const char* Name;
    FCollisionShape Shape;
    FVector Location;
    FRotator Rotation;
    bool bExpectOverlap;
};

// Cases print as their names, so test names stay short and the same from run to run.
void PrintTo(const FEncroachCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

// Against a box of half extent 100 at the origin.
const FEncroachCase EncroachCases[] = {
    {"sphere inside", FCollisionShape::MakeSphere(10.f), {0, 0, 0}, {}, true},
    {"sphere reaching in", FCollisionShape::MakeSphere(60.f), {150, 0, 0}, {}, true},
    {"sphere clear", FCollisionShape::MakeSphere(40.f), {150, 0, 0}, {}, false},
    {"sphere only touching", FCollisionShape::MakeSphere(50.f), {150, 0, 0}, {}, false},
    // Near the corner the box is square: a sphere that would reach a rounded corner stays clear.
    {"sphere off the corner", FCollisionShape::MakeSphere(60.f), {150, 150, 0}, {}, false},
    {"long box lying clear", FCollisionShape::MakeBox({300, 10, 10}), {0, 150, 0}, {}, false},
    {"long box turned into the box", FCollisionShape::MakeBox({300, 10, 10}), {0, 150, 0}, {0, 90, 0}, true},
    {"capsule standing clear", FCollisionShape::MakeCapsule(20.f, 200.f), {130, 0, 0}, {}, false},
    {"capsule lying into the box", FCollisionShape::MakeCapsule(20.f, 200.f), {250, 0, 0}, {90, 0, 0}, true},
    {"a point inside", FCollisionShape(), {50, 50, 50}, {}, true},
    {"a point outside", FCollisionShape(), {150, 0, 0}, {}, false},
};

class CollisionEncroachTest : public FCollisionSceneTest, public ::testing::WithParamInterface<FEncroachCase>
{
};
} // namespace

TEST_P(CollisionEncroachTest, ShapeOverlapsTheBoxOnlyWhenItPenetrates)
{
    const FEncroachCase& Case = GetParam();
    Add(FCollisionShape::MakeBox({100, 100, 100}), {0, 0, 0}, ECC_WorldStatic, Tag(0));
    EXPECT_EQ(Scene.OverlapAnyTest(Case.Shape, Case.Location, Case.Rotation.Quaternion(), All()),
              Case.bExpectOverlap);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CollisionEncroachTest, ::testing::ValuesIn(EncroachCases),
                         [](const auto& Info)
                         {
                             std::string Name = Info.param.Name;
                             for (char& Character : Name)
                             {
                                 Character =
                                     std::isalnum(static_cast<unsigned char>(Character)) ? Character : '_';
                             }
                             return Name;
                         });

TEST_F(FCollisionSceneTest, OverlapTestHonoursObjectTypesIgnoreListsAndQueryFlag)
{
    const FCollisionShape Probe = FCollisionShape::MakeSphere(50.f);
    const FQuat Rotation = FQuat::Identity;
    EXPECT_FALSE(Scene.OverlapAnyTest(Probe, {0, 0, 0}, Rotation, All())) << "empty world";

    const FCollisionBodyId Pawn = Add(FCollisionShape::MakeSphere(100.f), {0, 0, 0}, ECC_Pawn, Tag(0));
    const FCollisionObjectQueryParams ButPawns(FCollisionObjectQueryParams::AllButPawns);
    EXPECT_TRUE(Scene.OverlapAnyTest(Probe, {0, 0, 0}, Rotation, All()));
    EXPECT_FALSE(Scene.OverlapAnyTest(Probe, {0, 0, 0}, Rotation, ButPawns));
    EXPECT_FALSE(Scene.OverlapAnyTest(Probe, {0, 0, 0}, Rotation, FCollisionObjectQueryParams()));

    FCollisionIgnore Ignore;
    Ignore.UserData.Add(Tag(0));
    EXPECT_FALSE(Scene.OverlapAnyTest(Probe, {0, 0, 0}, Rotation, All(), Ignore));

    ASSERT_TRUE(Scene.SetBodyQueryEnabled(Pawn, false));
    EXPECT_FALSE(Scene.OverlapAnyTest(Probe, {0, 0, 0}, Rotation, All()));
    ASSERT_TRUE(Scene.SetBodyQueryEnabled(Pawn, true));
    EXPECT_TRUE(Scene.OverlapAnyTest(Probe, {0, 0, 0}, Rotation, All()));

    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Scene.OverlapAnyTest(Probe, {NaN, 0, 0}, Rotation, All()));
    EXPECT_FALSE(Scene.OverlapAnyTest(Probe, {0, 0, 0}, FQuat(0, 0, 0, 0), All()));
    EXPECT_FALSE(Scene.OverlapAnyTest(FCollisionShape::MakeSphere(-5.f), {0, 0, 0}, Rotation, All()));
    EXPECT_FALSE(Scene.OverlapAnyTest(FCollisionShape::MakeSphere(NaN), {0, 0, 0}, Rotation, All()));
}

TEST_F(FCollisionSceneTest, FreeSpotIsTheSpotItselfOrTheFirstFreeCandidate)
{
    const FCollisionShape Ship = FCollisionShape::MakeSphere(100.f);
    const FQuat Rotation = FQuat::Identity;
    FVector Spot;

    ASSERT_TRUE(Scene.FindFreeSpot(Ship, {10, 20, 30}, Rotation, All(), {}, Spot));
    EXPECT_EQ(Spot, FVector(10, 20, 30));

    // A box of half extent 90 at the origin: candidates step by 50 (half the bounding radius); along +X
    // the sphere is clear of the box from 190 on, so the fourth ring (200) is the first free one.
    Add(FCollisionShape::MakeBox({90, 90, 90}), {0, 0, 0}, ECC_WorldStatic, Tag(0));
    ASSERT_TRUE(Scene.FindFreeSpot(Ship, {0, 0, 0}, Rotation, All(), {}, Spot));
    EXPECT_TRUE(Spot.Equals(FVector(200, 0, 0), 1e-3f)) << Spot.ToString().ToUtf8();

    // With +X blocked further out, the next direction in the fixed order (-X) is taken at that ring.
    Add(FCollisionShape::MakeSphere(100.f), {300, 0, 0}, ECC_WorldStatic, Tag(1));
    ASSERT_TRUE(Scene.FindFreeSpot(Ship, {0, 0, 0}, Rotation, All(), {}, Spot));
    EXPECT_TRUE(Spot.Equals(FVector(-200, 0, 0), 1e-3f)) << Spot.ToString().ToUtf8();
    EXPECT_FALSE(Scene.OverlapAnyTest(Ship, Spot, Rotation, All()));

    // Object types and ignore lists decide what blocks, as for the overlap test.
    ASSERT_TRUE(
        Scene.FindFreeSpot(Ship, {0, 0, 0}, Rotation, FCollisionObjectQueryParams(ECC_Pawn), {}, Spot));
    EXPECT_EQ(Spot, FVector(0, 0, 0));
    FCollisionIgnore Ignore;
    Ignore.UserData = {Tag(0)};
    ASSERT_TRUE(Scene.FindFreeSpot(Ship, {0, 0, 0}, Rotation, All(), Ignore, Spot));
    EXPECT_EQ(Spot, FVector(0, 0, 0));
}

TEST_F(FCollisionSceneTest, NoFreeSpotInsideALargeBodyOrForBadInput)
{
    const FCollisionShape Ship = FCollisionShape::MakeSphere(100.f);
    // The farthest candidate is 8 rings of 50 away: a body this large holds them all.
    Add(FCollisionShape::MakeSphere(2000.f), {0, 0, 0}, ECC_WorldStatic, Tag(0));
    FVector Spot(1, 2, 3);
    EXPECT_FALSE(Scene.FindFreeSpot(Ship, {0, 0, 0}, FQuat::Identity, All(), {}, Spot));
    EXPECT_EQ(Spot, FVector(1, 2, 3));

    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Scene.FindFreeSpot(Ship, {NaN, 5000, 0}, FQuat::Identity, All(), {}, Spot));
    EXPECT_FALSE(Scene.FindFreeSpot(Ship, {0, 5000, 0}, FQuat(NaN, 0, 0, 1), All(), {}, Spot));
    EXPECT_FALSE(Scene.FindFreeSpot(FCollisionShape::MakeBox({-1, 1, 1}), {0, 5000, 0}, FQuat::Identity,
                                    All(), {}, Spot));
    EXPECT_EQ(Spot, FVector(1, 2, 3));
}

TEST_F(FCollisionSceneTest, OverlapPairsAppearOnceInIdOrderAndGoWhenBodiesPart)
{
    const FCollisionShape Ball = FCollisionShape::MakeSphere(100.f);
    const FRotator NoRotation;
    const FVector NoScale = FVector::OneVector;
    // B and C overlap A; D overlaps A but does not generate overlaps; E generates but is far away.
    const FCollisionBodyId C = Add(Ball, {150, 0, 0}, ECC_WorldDynamic, Tag(2), NoRotation, NoScale, true);
    const FCollisionBodyId A = Add(Ball, {0, 0, 0}, ECC_WorldDynamic, Tag(0), NoRotation, NoScale, true);
    const FCollisionBodyId B = Add(Ball, {0, 150, 0}, ECC_Pawn, Tag(1), NoRotation, NoScale, true);
    const FCollisionBodyId D = Add(Ball, {-150, 0, 0}, ECC_WorldStatic, Tag(3), NoRotation, NoScale, false);
    Add(Ball, {5000, 0, 0}, ECC_WorldStatic, Tag(4), NoRotation, NoScale, true);

    const auto PairsNow = [this]
    {
        TArray<FCollisionOverlapPair> Pairs;
        Scene.GetOverlappingPairs(Pairs);
        return Pairs;
    };
    const auto Pair = [](FCollisionBodyId First, FCollisionBodyId Second, void* DataFirst, void* DataSecond) {
        return FCollisionOverlapPair{First, Second, DataFirst, DataSecond};
    };

    // C was added first, so it has the lowest id and comes first in its pair.
    const TArray<FCollisionOverlapPair> Expected = {Pair(C, A, Tag(2), Tag(0)), Pair(A, B, Tag(0), Tag(1))};
    EXPECT_EQ(PairsNow(), Expected);
    // Asking again without a change gives the same answer.
    EXPECT_EQ(PairsNow(), Expected);

    // B moves from A to C: 150 from C, 212 from A (they overlap under 200).
    ASSERT_TRUE(Scene.SetBodyTransform(B, FTransform(FVector(150, 150, 0))));
    EXPECT_EQ(PairsNow(),
              (TArray<FCollisionOverlapPair>{Pair(C, A, Tag(2), Tag(0)), Pair(C, B, Tag(2), Tag(1))}));

    // Bodies that part leave the list, though their bounds may still touch.
    ASSERT_TRUE(Scene.SetBodyTransform(B, FTransform(FVector(0, 205, 0))));
    ASSERT_TRUE(Scene.SetBodyTransform(C, FTransform(FVector(3000, 0, 0))));
    EXPECT_TRUE(PairsNow().IsEmpty());

    // Switching overlaps on for D, or off for A, takes effect at once.
    ASSERT_TRUE(Scene.SetBodyGeneratesOverlaps(D, true));
    EXPECT_EQ(PairsNow(), (TArray<FCollisionOverlapPair>{Pair(A, D, Tag(0), Tag(3))}));
    ASSERT_TRUE(Scene.SetBodyGeneratesOverlaps(A, false));
    EXPECT_TRUE(PairsNow().IsEmpty());
    ASSERT_TRUE(Scene.SetBodyGeneratesOverlaps(A, true));
    ASSERT_TRUE(Scene.SetBodyQueryEnabled(D, false));
    EXPECT_TRUE(PairsNow().IsEmpty());
    ASSERT_TRUE(Scene.SetBodyQueryEnabled(D, true));

    // A grown shape overlaps again; a removed body leaves its pairs.
    ASSERT_TRUE(Scene.SetBodyShape(B, FCollisionShape::MakeSphere(150.f)));
    EXPECT_EQ(PairsNow(),
              (TArray<FCollisionOverlapPair>{Pair(A, B, Tag(0), Tag(1)), Pair(A, D, Tag(0), Tag(3))}));
    ASSERT_TRUE(Scene.RemoveBody(A));
    EXPECT_TRUE(PairsNow().IsEmpty());
}

TEST_F(FCollisionSceneTest, BodiesOfOneGroupNeverPair)
{
    int Owners[2] = {};
    const auto AddInGroup = [this](const FVector& Location, void* UserData, const void* Group)
    {
        FCollisionBodySettings Settings;
        Settings.Shape = FCollisionShape::MakeSphere(100.f);
        Settings.Transform = FTransform(Location);
        Settings.UserData = UserData;
        Settings.bGenerateOverlaps = true;
        Settings.PairGroup = Group;
        return Scene.AddBody(Settings);
    };
    // A and B belong to one owner, C to another, D to none: all four overlap.
    const FCollisionBodyId A = AddInGroup({0, 0, 0}, Tag(0), &Owners[0]);
    const FCollisionBodyId B = AddInGroup({50, 0, 0}, Tag(1), &Owners[0]);
    const FCollisionBodyId C = AddInGroup({0, 50, 0}, Tag(2), &Owners[1]);
    const FCollisionBodyId D = AddInGroup({0, 0, 50}, Tag(3), nullptr);
    const FCollisionBodyId E = AddInGroup({50, 50, 0}, Tag(4), nullptr);
    TArray<FCollisionOverlapPair> Pairs;
    Scene.GetOverlappingPairs(Pairs);
    TArray<std::pair<FCollisionBodyId, FCollisionBodyId>> Found;
    for (const FCollisionOverlapPair& Pair : Pairs)
    {
        Found.Add({Pair.A, Pair.B});
    }
    using FIds = TArray<std::pair<FCollisionBodyId, FCollisionBodyId>>;
    EXPECT_EQ(Found, (FIds{{A, C}, {A, D}, {A, E}, {B, C}, {B, D}, {B, E}, {C, D}, {C, E}, {D, E}}));
}

TEST_F(FCollisionSceneTest, BodiesMoveChangeAndGoByStableIds)
{
    const FCollisionBodyId First =
        Add(FCollisionShape::MakeSphere(100.f), {1000, 0, 0}, ECC_WorldStatic, Tag(0));
    const FCollisionBodyId Second =
        Add(FCollisionShape::MakeSphere(100.f), {0, 1000, 0}, ECC_WorldStatic, Tag(1));
    EXPECT_LT(First, Second);
    EXPECT_EQ(Scene.GetNumBodies(), 2);

    FCollisionHit Hit;
    const auto HitDistanceAlongX = [&] {
        return Scene.LineTraceSingle(Hit, {0, 0, 0}, {5000, 0, 0}, All()) ? Hit.Distance : -1.f;
    };

    // Moved: met at the new place, not the old one.
    ASSERT_TRUE(Scene.SetBodyTransform(First, FTransform(FVector(2000, 0, 0))));
    EXPECT_NEAR(HitDistanceAlongX(), 1900.f, 0.5f);
    // Scaled through its transform, and reshaped.
    ASSERT_TRUE(
        Scene.SetBodyTransform(First, FTransform(FQuat::Identity, FVector(2000, 0, 0), FVector(2.f))));
    EXPECT_NEAR(HitDistanceAlongX(), 1800.f, 0.5f);
    ASSERT_TRUE(Scene.SetBodyShape(First, FCollisionShape::MakeBox({10, 10, 10})));
    EXPECT_NEAR(HitDistanceAlongX(), 1980.f, 0.5f);
    // Retyped: out of a pawn-free trace.
    ASSERT_TRUE(Scene.SetBodyObjectType(First, ECC_Pawn));
    EXPECT_FALSE(Scene.LineTraceSingle(
        Hit, {0, 0, 0}, {5000, 0, 0}, FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllButPawns)));
    ASSERT_TRUE(Scene.SetBodyUserData(First, Tag(5)));
    EXPECT_NEAR(HitDistanceAlongX(), 1980.f, 0.5f);
    EXPECT_EQ(Hit.UserData, Tag(5));

    // Refused changes leave the body as it was.
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Inf = std::numeric_limits<float>::infinity();
    const FCollisionBodySettings Before = *Scene.FindBody(First);
    EXPECT_FALSE(Scene.SetBodyTransform(First, FTransform(FVector(NaN, 0, 0))));
    EXPECT_FALSE(Scene.SetBodyTransform(First, FTransform(FQuat(0, 0, 0, 0), FVector(0, 0, 0))));
    EXPECT_FALSE(Scene.SetBodyTransform(First, FTransform(FQuat::Identity, FVector(0, 0, 0), FVector(Inf))));
    EXPECT_FALSE(Scene.SetBodyTransform(First, FTransform(FVector(2e15f, 0, 0))));
    EXPECT_FALSE(Scene.SetBodyShape(First, FCollisionShape::MakeCapsule(50.f, 10.f)));
    EXPECT_FALSE(Scene.SetBodyShape(First, FCollisionShape::MakeBox({1, NaN, 1})));
    EXPECT_FALSE(Scene.SetBodyObjectType(First, static_cast<ECollisionChannel>(200)));
    const FCollisionBodySettings& After = *Scene.FindBody(First);
    EXPECT_EQ(After.Shape, Before.Shape);
    EXPECT_TRUE(After.Transform.Equals(Before.Transform));
    EXPECT_EQ(After.ObjectType, Before.ObjectType);
    EXPECT_NEAR(HitDistanceAlongX(), 1980.f, 0.5f);

    // Removed: gone from queries and lookups; its id is not given again.
    ASSERT_TRUE(Scene.RemoveBody(First));
    EXPECT_FALSE(Scene.RemoveBody(First));
    EXPECT_EQ(Scene.FindBody(First), nullptr);
    EXPECT_FALSE(Scene.SetBodyTransform(First, FTransform(FVector(0, 0, 0))));
    EXPECT_FALSE(Scene.LineTraceSingle(Hit, {0, 0, 0}, {5000, 0, 0}, All()));
    const FCollisionBodyId Third = Add(FCollisionShape::MakeSphere(100.f), {1000, 0, 0});
    EXPECT_LT(Second, Third);
    EXPECT_EQ(Scene.GetNumBodies(), 2);
}

TEST_F(FCollisionSceneTest, RefusedBodiesAreNotAdded)
{
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    const auto Settings =
        [](const FCollisionShape& Shape, const FTransform& Transform, ECollisionChannel Type)
    {
        FCollisionBodySettings Result;
        Result.Shape = Shape;
        Result.Transform = Transform;
        Result.ObjectType = Type;
        return Result;
    };
    const FCollisionShape Ball = FCollisionShape::MakeSphere(10.f);
    const FCollisionBodySettings Refused[] = {
        Settings(FCollisionShape::MakeSphere(-1.f), FTransform::Identity, ECC_WorldStatic),
        Settings(FCollisionShape::MakeSphere(3e38f), FTransform(FQuat::Identity, {}, FVector(10.f)),
                 ECC_WorldStatic),
        Settings(Ball, FTransform(FVector(0, NaN, 0)), ECC_WorldStatic),
        Settings(Ball, FTransform(FQuat(NaN, 0, 0, 1), FVector(0, 0, 0)), ECC_WorldStatic),
        Settings(Ball, FTransform(FQuat::Identity, {}, FVector(1, NaN, 1)), ECC_WorldStatic),
        Settings(Ball, FTransform::Identity, ECC_MAX),
    };
    for (const FCollisionBodySettings& Body : Refused)
    {
        EXPECT_FALSE(Scene.AddBody(Body).IsValid());
    }
    EXPECT_EQ(Scene.GetNumBodies(), 0);
}

// Bodies with and without overlap events are kept apart inside the scene; queries see both kinds the
// same, also after a body changes kind or moves.
TEST_F(FCollisionSceneTest, QueriesSeeBodiesWhetherOrNotTheyGenerateOverlaps)
{
    const FCollisionBodyId Body = Add(FCollisionShape::MakeSphere(100.f), {1000, 0, 0}, ECC_WorldStatic,
                                      Tag(0), FRotator(0.f, 0.f, 0.f), FVector::OneVector, true);
    const FCollisionShape Probe = FCollisionShape::MakeSphere(50.f);
    FCollisionHit Hit;
    for (const bool bGenerateOverlaps : {true, false, true, false})
    {
        SCOPED_TRACE(bGenerateOverlaps);
        ASSERT_TRUE(Scene.SetBodyGeneratesOverlaps(Body, bGenerateOverlaps));
        ASSERT_TRUE(Scene.SetBodyTransform(Body, FTransform(FVector(1000, 0, 0))));
        EXPECT_TRUE(Scene.LineTraceSingle(Hit, {0, 0, 0}, {5000, 0, 0}, All()));
        EXPECT_NEAR(Hit.Distance, 900.f, 0.5f);
        EXPECT_TRUE(Scene.OverlapAnyTest(Probe, {1100, 0, 0}, FQuat::Identity, All()));
        ASSERT_TRUE(Scene.SetBodyTransform(Body, FTransform(FVector(3000, 0, 0))));
        EXPECT_NEAR(Scene.LineTraceSingle(Hit, {0, 0, 0}, {5000, 0, 0}, All()) ? Hit.Distance : -1.f, 2900.f,
                    0.5f);
        EXPECT_FALSE(Scene.OverlapAnyTest(Probe, {1100, 0, 0}, FQuat::Identity, All()));
        EXPECT_TRUE(Scene.OverlapAnyTest(Probe, {3100, 0, 0}, FQuat::Identity, All()));
    }
    EXPECT_TRUE(Scene.RemoveBody(Body));
    EXPECT_FALSE(Scene.LineTraceSingle(Hit, {0, 0, 0}, {5000, 0, 0}, All()));
}

// Two files of spheres fly through each other along X (and so past each other in the order the overlap
// pass sweeps them), frame after frame: each pass gives exactly the pairs that penetrate then.
TEST_F(FCollisionSceneTest, PairsFollowBodiesThatPassEachOther)
{
    struct FBall
    {
        FCollisionBodyId Id;
        FVector Start;
        float Speed;
        float Radius;
    };
    std::mt19937 Random(11u);
    std::uniform_real_distribution<float> Unit(0.f, 1.f);
    TArray<FBall> Balls;
    for (int32 Index = 0; Index < 40; ++Index)
    {
        FBall Ball;
        const bool bLeft = Index % 2 == 0;
        Ball.Start = FVector((bLeft ? -3000.f : 3000.f) + Unit(Random) * 500.f, Unit(Random) * 1500.f,
                             Unit(Random) * 300.f);
        Ball.Speed = (bLeft ? 1.f : -1.f) * (40.f + 80.f * Unit(Random));
        Ball.Radius = 50.f + 150.f * Unit(Random);
        FCollisionBodySettings Settings;
        Settings.Shape = FCollisionShape::MakeSphere(Ball.Radius);
        Settings.Transform = FTransform(Ball.Start);
        Settings.bGenerateOverlaps = true;
        Ball.Id = Scene.AddBody(Settings);
        Balls.Add(Ball);
    }
    int32 PairsSeen = 0;
    TArray<FCollisionOverlapPair> Pairs;
    for (int32 Frame = 0; Frame < 80; ++Frame)
    {
        TArray<FVector> Places;
        for (const FBall& Ball : Balls)
        {
            Places.Add(Ball.Start + FVector(Ball.Speed * static_cast<float>(Frame), 0.f, 0.f));
            ASSERT_TRUE(Scene.SetBodyTransform(Ball.Id, FTransform(Places.Last())));
        }
        // Balls were added in order, so their ids rise with their index.
        TArray<std::pair<FCollisionBodyId, FCollisionBodyId>> Expected;
        for (int32 First = 0; First < Balls.Num(); ++First)
        {
            for (int32 Second = First + 1; Second < Balls.Num(); ++Second)
            {
                const FVector Between = Places[Second] - Places[First];
                const double Distance = std::sqrt(static_cast<double>(Between.X) * Between.X +
                                                  static_cast<double>(Between.Y) * Between.Y +
                                                  static_cast<double>(Between.Z) * Between.Z);
                if (static_cast<double>(Balls[First].Radius) + Balls[Second].Radius - Distance > 0.01)
                {
                    Expected.Add({Balls[First].Id, Balls[Second].Id});
                }
            }
        }
        Scene.GetOverlappingPairs(Pairs);
        TArray<std::pair<FCollisionBodyId, FCollisionBodyId>> Found;
        for (const FCollisionOverlapPair& Pair : Pairs)
        {
            Found.Add({Pair.A, Pair.B});
        }
        ASSERT_EQ(Found, Expected) << "frame " << Frame;
        PairsSeen += Found.Num();
    }
    // The files did meet.
    EXPECT_GT(PairsSeen, 100);
}
