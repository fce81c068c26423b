#include "CollisionSceneTestSupport.h"

#include <limits>
#include <random>

namespace
{
struct FShapeHitCase
{
    const char* Name;
    FCollisionShape Shape;
    FVector Location;
    FRotator Rotation;
    FVector Scale;
    FVector Start;
    FVector End;
    float ExpectedDistance;
    FVector ExpectedNormal;
};

// Cases print as their names, so test names stay short and the same from run to run.
void PrintTo(const FShapeHitCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

// Bodies centred at (1000, 0, 0) unless said otherwise; rays along -X from the origin side or down Z.
const FShapeHitCase ShapeHitCases[] = {
    {"sphere",
     FCollisionShape::MakeSphere(100.f),
     {1000, 0, 0},
     {},
     FVector::OneVector,
     {0, 0, 0},
     {2000, 0, 0},
     900.f,
     {-1, 0, 0}},
    // A sphere takes the largest axis of its scale, whatever the axis of the ray.
    {"sphere scaled by its largest axis",
     FCollisionShape::MakeSphere(100.f),
     {1000, 0, 0},
     {},
     {1, -3, 2},
     {0, 0, 0},
     {2000, 0, 0},
     700.f,
     {-1, 0, 0}},
    {"box",
     FCollisionShape::MakeBox({50, 80, 80}),
     {1000, 0, 0},
     {},
     FVector::OneVector,
     {0, 0, 0},
     {2000, 0, 0},
     950.f,
     {-1, 0, 0}},
    {"box scaled per axis",
     FCollisionShape::MakeBox({50, 80, 80}),
     {1000, 0, 0},
     {},
     {4, 1, 1},
     {0, 0, 0},
     {2000, 0, 0},
     800.f,
     {-1, 0, 0}},
    // A long box turned 45 degrees to the left (yaw) lies along (1, 1, 0): the diagonal ray meets its end.
    {"box turned by yaw",
     FCollisionShape::MakeBox({200, 10, 10}),
     {0, 0, 0},
     {0, 45, 0},
     FVector::OneVector,
     {1000, 1000, 0},
     {0, 0, 0},
     1414.2136f - 200.f,
     {0.7071068f, 0.7071068f, 0}},
    // Pitched up 90 degrees the same box stands along Z.
    {"box turned by pitch",
     FCollisionShape::MakeBox({200, 10, 10}),
     {0, 0, 0},
     {90, 0, 0},
     FVector::OneVector,
     {0, 0, 1000},
     {0, 0, 0},
     800.f,
     {0, 0, 1}},
    {"capsule from the side",
     FCollisionShape::MakeCapsule(50.f, 150.f),
     {1000, 0, 0},
     {},
     FVector::OneVector,
     {0, 0, 0},
     {2000, 0, 0},
     950.f,
     {-1, 0, 0}},
    {"capsule from above meets the cap",
     FCollisionShape::MakeCapsule(50.f, 150.f),
     {1000, 0, 0},
     {},
     FVector::OneVector,
     {1000, 0, 1000},
     {1000, 0, 0},
     850.f,
     {0, 0, 1}},
    // Scale Z stretches the half height; X and Y widen the radius.
    {"capsule scaled",
     FCollisionShape::MakeCapsule(50.f, 150.f),
     {1000, 0, 0},
     {},
     {2, 1, 2},
     {1000, 0, 1000},
     {1000, 0, 0},
     700.f,
     {0, 0, 1}},
    {"capsule scaled, from the side",
     FCollisionShape::MakeCapsule(50.f, 150.f),
     {1000, 0, 0},
     {},
     {1, 3, 1},
     {0, 0, 0},
     {2000, 0, 0},
     850.f,
     {-1, 0, 0}},
    // Squashed below its widened radius, a capsule stays a sphere of that radius.
    {"capsule squashed into a sphere",
     FCollisionShape::MakeCapsule(50.f, 150.f),
     {1000, 0, 0},
     {},
     {2, 2, 0.25f},
     {1000, 0, 1000},
     {1000, 0, 0},
     900.f,
     {0, 0, 1}},
    // Solid bodies: a ray that starts inside stops at once, its normal against the ray.
    {"start inside a sphere",
     FCollisionShape::MakeSphere(100.f),
     {1000, 0, 0},
     {},
     FVector::OneVector,
     {1050, 0, 0},
     {3000, 0, 0},
     0.f,
     {-1, 0, 0}},
    {"start inside a turned box",
     FCollisionShape::MakeBox({200, 10, 10}),
     {0, 0, 0},
     {0, 45, 0},
     FVector::OneVector,
     {100, 100, 0},
     {100, 100, 1000},
     0.f,
     {0, 0, -1}},
    {"far from the belt",
     FCollisionShape::MakeSphere(800.f),
     {40000, 3000, -200},
     {},
     FVector::OneVector,
     {0, 3000, -200},
     {50000, 3000, -200},
     39200.f,
     {-1, 0, 0}},
};

class CollisionShapeHitTest : public FCollisionSceneTest, public ::testing::WithParamInterface<FShapeHitCase>
{
};
} // namespace

TEST_P(CollisionShapeHitTest, SingleAndMultiTracesHitAtTheShapeSurface)
{
    const FShapeHitCase& Case = GetParam();
    const FCollisionBodyId Body =
        Add(Case.Shape, Case.Location, ECC_WorldStatic, Tag(0), Case.Rotation, Case.Scale);

    FCollisionHit Hit;
    ASSERT_TRUE(Scene.LineTraceSingle(Hit, Case.Start, Case.End, All()));
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_NEAR(Hit.Distance, Case.ExpectedDistance, 0.5f);
    const FVector Direction = (Case.End - Case.Start).GetSafeNormal();
    EXPECT_TRUE(Hit.Location.Equals(Case.Start + Direction * Case.ExpectedDistance, 0.5f))
        << Hit.Location.ToString().ToUtf8();
    EXPECT_TRUE(Hit.ImpactNormal.Equals(Case.ExpectedNormal, 0.02f)) << Hit.ImpactNormal.ToString().ToUtf8();
    EXPECT_NEAR(Hit.Time, Case.ExpectedDistance / (Case.End - Case.Start).Size(), 1e-4f);
    EXPECT_EQ(Hit.Body, Body);
    EXPECT_EQ(Hit.UserData, Tag(0));

    TArray<FCollisionHit> Hits;
    ASSERT_TRUE(Scene.LineTraceMulti(Hits, Case.Start, Case.End, All()));
    ASSERT_EQ(Hits.Num(), 1);
    EXPECT_NEAR(Hits[0].Distance, Hit.Distance, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CollisionShapeHitTest, ::testing::ValuesIn(ShapeHitCases),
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

TEST_F(FCollisionSceneTest, RaysThroughABodysBoundsButBesideItsShapeMissIt)
{
    struct FMissCase
    {
        const char* Name;
        FCollisionShape Shape;
        FRotator Rotation;
        FVector Start;
        FVector End;
    };
    // Each body sits at the origin; each ray crosses its bounding box but not the shape.
    const FMissCase Cases[] = {
        {"past a sphere's bounds corner",
         FCollisionShape::MakeSphere(100.f),
         {},
         {-500, 80, 80},
         {500, 80, 80}},
        {"past a capsule's cap",
         FCollisionShape::MakeCapsule(50.f, 150.f),
         {},
         {-500, 40, 140},
         {500, 40, 140}},
        // Also guards the rotation convention: turned by -45 degrees the box lies along (1, -1, 0), so a
        // point on (1, 1, 0) is outside it.
        {"beside a turned box",
         FCollisionShape::MakeBox({200, 10, 10}),
         {0, -45, 0},
         {100, 100, -500},
         {100, 100, 500}},
        {"stopping short of a box", FCollisionShape::MakeBox({50, 50, 50}), {}, {-500, 0, 0}, {-51, 0, 0}},
        {"a point shape", FCollisionShape(), {}, {-500, 0, 0}, {500, 0, 0}},
    };
    for (const FMissCase& Case : Cases)
    {
        FCollisionScene Alone;
        FCollisionBodySettings Settings;
        Settings.Shape = Case.Shape;
        Settings.Transform = FTransform(Case.Rotation, FVector::ZeroVector);
        ASSERT_TRUE(Alone.AddBody(Settings).IsValid()) << Case.Name;
        FCollisionHit Hit;
        EXPECT_FALSE(Alone.LineTraceSingle(Hit, Case.Start, Case.End, All())) << Case.Name;
        TArray<FCollisionHit> Hits;
        EXPECT_FALSE(Alone.LineTraceMulti(Hits, Case.Start, Case.End, All())) << Case.Name;
    }
}

namespace
{
// One sphere of each object type, spaced along +X; the trace runs along +X from the origin.
struct FObjectTypeCase
{
    const char* Name;
    FCollisionObjectQueryParams ObjectTypes;
    // Indices into the layout's bodies to ignore, by user pointer.
    TArray<int> IgnoredByList;
    // Ignored through the predicate.
    TArray<int> IgnoredByPredicate;
    // Expected hits, nearest first, as layout indices.
    TArray<int> Expected;
};

// Cases print as their names, so test names stay short and the same from run to run.
void PrintTo(const FObjectTypeCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

FCollisionObjectQueryParams Types(std::initializer_list<ECollisionChannel> Channels)
{
    FCollisionObjectQueryParams Params;
    for (ECollisionChannel Channel : Channels)
    {
        Params.AddObjectTypesToQuery(Channel);
    }
    return Params;
}

const ECollisionChannel Layout[] = {ECC_Pawn,    ECC_WorldStatic, ECC_WorldDynamic,
                                    ECC_Vehicle, ECC_PhysicsBody, ECC_Destructible};

const FObjectTypeCase ObjectTypeCases[] = {
    {"all objects",
     FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects),
     {},
     {},
     {0, 1, 2, 3, 4, 5}},
    {"all but pawns",
     FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllButPawns),
     {},
     {},
     {1, 2, 3, 4, 5}},
    {"one type", FCollisionObjectQueryParams(ECC_Vehicle), {}, {}, {3}},
    {"a few types", Types({ECC_Destructible, ECC_WorldDynamic}), {}, {}, {2, 5}},
    {"no type meets nothing", FCollisionObjectQueryParams(), {}, {}, {}},
    {"ignore list",
     FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects),
     {0, 2},
     {},
     {1, 3, 4, 5}},
    {"ignore predicate",
     FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects),
     {},
     {1, 3},
     {0, 2, 4, 5}},
    {"list and predicate",
     FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllButPawns),
     {1},
     {2},
     {3, 4, 5}},
};

class CollisionObjectTypeTest : public FCollisionSceneTest,
                                public ::testing::WithParamInterface<FObjectTypeCase>
{
};
} // namespace

TEST_P(CollisionObjectTypeTest, TracesMeetOnlyTheQueriedTypesNotIgnored)
{
    const FObjectTypeCase& Case = GetParam();
    for (int Index = 0; Index < 6; ++Index)
    {
        Add(FCollisionShape::MakeSphere(50.f), {1000.f * (Index + 1), 0, 0}, Layout[Index], Tag(Index));
    }
    // Query-disabled bodies are never met, whatever the set: one sits in front of everything.
    FCollisionBodySettings Hidden;
    Hidden.Shape = FCollisionShape::MakeSphere(50.f);
    Hidden.Transform = FTransform(FVector(500, 0, 0));
    Hidden.ObjectType = ECC_WorldStatic;
    Hidden.bQueryEnabled = false;
    ASSERT_TRUE(Scene.AddBody(Hidden).IsValid());

    FCollisionIgnore Ignore;
    for (int Index : Case.IgnoredByList)
    {
        Ignore.UserData.Add(Tag(Index));
    }
    Ignore.Predicate = [this, &Case](const void* UserData)
    {
        for (int Index : Case.IgnoredByPredicate)
        {
            if (UserData == Tag(Index))
            {
                return true;
            }
        }
        return false;
    };

    TArray<FCollisionHit> Hits;
    EXPECT_EQ(Scene.LineTraceMulti(Hits, {0, 0, 0}, {10000, 0, 0}, Case.ObjectTypes, Ignore),
              !Case.Expected.IsEmpty());
    ASSERT_EQ(Hits.Num(), Case.Expected.Num());
    for (int Index = 0; Index < Hits.Num(); ++Index)
    {
        EXPECT_EQ(Hits[Index].UserData, Tag(Case.Expected[Index])) << "hit " << Index;
    }

    FCollisionHit Single;
    EXPECT_EQ(Scene.LineTraceSingle(Single, {0, 0, 0}, {10000, 0, 0}, Case.ObjectTypes, Ignore),
              !Case.Expected.IsEmpty());
    EXPECT_EQ(Single.UserData, Case.Expected.IsEmpty() ? nullptr : Tag(Case.Expected[0]));
}

INSTANTIATE_TEST_SUITE_P(Sets, CollisionObjectTypeTest, ::testing::ValuesIn(ObjectTypeCases),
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

TEST_F(FCollisionSceneTest, MultiHitsComeNearestFirstWithTiesByBodyId)
{
    // Added far to near, so that neither insertion order nor ids give the answer.
    Add(FCollisionShape::MakeBox({50, 50, 50}), {3000, 0, 0}, ECC_WorldStatic, Tag(0));
    Add(FCollisionShape::MakeSphere(50.f), {2000, 0, 0}, ECC_WorldDynamic, Tag(1));
    const FCollisionBodyId TieLow = Add(FCollisionShape::MakeSphere(100.f), {1000, 0, 0}, ECC_Pawn, Tag(2));
    const FCollisionBodyId TieHigh = Add(FCollisionShape::MakeSphere(100.f), {1000, 0, 0}, ECC_Pawn, Tag(3));
    // The ray starts inside this one: it comes first, at distance 0.
    Add(FCollisionShape::MakeCapsule(20.f, 60.f), {0, 0, 0}, ECC_Vehicle, Tag(4));

    TArray<FCollisionHit> Hits;
    ASSERT_TRUE(Scene.LineTraceMulti(Hits, {0, 0, 0}, {5000, 0, 0}, All()));
    const void* ExpectedOrder[] = {Tag(4), Tag(2), Tag(3), Tag(1), Tag(0)};
    const float ExpectedDistance[] = {0.f, 900.f, 900.f, 1950.f, 2950.f};
    ASSERT_EQ(Hits.Num(), 5);
    for (int Index = 0; Index < 5; ++Index)
    {
        EXPECT_EQ(Hits[Index].UserData, ExpectedOrder[Index]) << "hit " << Index;
        EXPECT_NEAR(Hits[Index].Distance, ExpectedDistance[Index], 0.5f) << "hit " << Index;
    }

    // The single trace breaks the same tie the same way.
    FCollisionHit Hit;
    FCollisionIgnore IgnoreInside;
    IgnoreInside.UserData.Add(Tag(4));
    ASSERT_TRUE(Scene.LineTraceSingle(Hit, {0, 0, 0}, {5000, 0, 0}, All(), IgnoreInside));
    EXPECT_EQ(Hit.Body, TieLow);
    EXPECT_LT(TieLow, TieHigh);

    // A ray that stops short of the far bodies does not report them.
    ASSERT_TRUE(Scene.LineTraceMulti(Hits, {0, 0, 0}, {1500, 0, 0}, All(), IgnoreInside));
    EXPECT_EQ(Hits.Num(), 2);
}

TEST_F(FCollisionSceneTest, DegenerateRaysAndBadInputHitNothing)
{
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Inf = std::numeric_limits<float>::infinity();
    struct FRayCase
    {
        const char* Name;
        FVector Start;
        FVector End;
    };
    const FRayCase Cases[] = {
        {"zero length, outside", {0, 0, 0}, {0, 0, 0}},
        {"zero length, inside a body", {1000, 0, 0}, {1000, 0, 0}},
        {"NaN start", {NaN, 0, 0}, {2000, 0, 0}},
        {"NaN end", {0, 0, 0}, {2000, NaN, 0}},
        {"infinite end", {0, 0, 0}, {Inf, 0, 0}},
        {"beyond the coordinate range", {-3e38f, 0, 0}, {3e38f, 0, 0}},
    };

    FCollisionHit Hit;
    TArray<FCollisionHit> Hits;
    // An empty world answers no hit to a sound ray.
    EXPECT_FALSE(Scene.LineTraceSingle(Hit, {0, 0, 0}, {2000, 0, 0}, All()));
    EXPECT_FALSE(Scene.LineTraceMulti(Hits, {0, 0, 0}, {2000, 0, 0}, All()));

    Add(FCollisionShape::MakeSphere(100.f), {1000, 0, 0}, ECC_WorldStatic, Tag(0));
    for (const FRayCase& Case : Cases)
    {
        Hit.bBlockingHit = true;
        Hit.UserData = Tag(1);
        EXPECT_FALSE(Scene.LineTraceSingle(Hit, Case.Start, Case.End, All())) << Case.Name;
        EXPECT_FALSE(Hit.bBlockingHit) << Case.Name;
        EXPECT_EQ(Hit.UserData, nullptr) << Case.Name;
        Hits.Add(FCollisionHit{});
        EXPECT_FALSE(Scene.LineTraceMulti(Hits, Case.Start, Case.End, All())) << Case.Name;
        EXPECT_TRUE(Hits.IsEmpty()) << Case.Name;
    }
    // The scene still answers sound rays afterwards.
    EXPECT_TRUE(Scene.LineTraceSingle(Hit, {0, 0, 0}, {2000, 0, 0}, All()));
}

TEST_F(FCollisionSceneTest, BodiesAtRestAndMovingBodiesAnswerAlike)
{
    // Overlap passes let bodies left alone come to rest in the scene's tree of still bodies; a body that
    // moves again leaves it. Answers must not depend on where a body is kept.
    const auto Settle = [this]
    {
        TArray<FCollisionOverlapPair> Pairs;
        for (int Pass = 0; Pass < 64; ++Pass)
        {
            Scene.GetOverlappingPairs(Pairs);
        }
    };
    const FCollisionBodyId Low =
        Add(FCollisionShape::MakeSphere(100.f), {1000, 0, 0}, ECC_WorldStatic, Tag(0));
    const FCollisionBodyId High =
        Add(FCollisionShape::MakeSphere(100.f), {1000, 0, 0}, ECC_WorldStatic, Tag(1));
    const FCollisionBodyId Far =
        Add(FCollisionShape::MakeSphere(50.f), {3000, 0, 0}, ECC_WorldStatic, Tag(2));
    Settle();
    // High moves away and back: it is now kept apart from Low, at the same distance.
    ASSERT_TRUE(Scene.SetBodyTransform(High, FTransform(FVector(1000, 500, 0))));
    ASSERT_TRUE(Scene.SetBodyTransform(High, FTransform(FVector(1000, 0, 0))));

    FCollisionHit Hit;
    ASSERT_TRUE(Scene.LineTraceSingle(Hit, {0, 0, 0}, {5000, 0, 0}, All()));
    EXPECT_EQ(Hit.Body, Low);
    TArray<FCollisionHit> Hits;
    ASSERT_TRUE(Scene.LineTraceMulti(Hits, {0, 0, 0}, {5000, 0, 0}, All()));
    ASSERT_EQ(Hits.Num(), 3);
    EXPECT_EQ(Hits[0].Body, Low);
    EXPECT_EQ(Hits[1].Body, High);
    EXPECT_EQ(Hits[2].Body, Far);

    // A body at rest that moves is found where it went, not where it was.
    ASSERT_TRUE(Scene.SetBodyTransform(Far, FTransform(FVector(0, 3000, 0))));
    ASSERT_TRUE(Scene.LineTraceMulti(Hits, {0, 0, 0}, {5000, 0, 0}, All()));
    EXPECT_EQ(Hits.Num(), 2);
    ASSERT_TRUE(Scene.LineTraceSingle(Hit, {0, 0, 0}, {0, 5000, 0}, All()));
    EXPECT_EQ(Hit.Body, Far);
    EXPECT_NEAR(Hit.Distance, 2950.f, 0.5f);
    Settle();

    // A removed body at rest is gone from traces and overlap tests; the others stay.
    ASSERT_TRUE(Scene.RemoveBody(Low));
    ASSERT_TRUE(Scene.LineTraceSingle(Hit, {0, 0, 0}, {5000, 0, 0}, All()));
    EXPECT_EQ(Hit.Body, High);
    ASSERT_TRUE(Scene.RemoveBody(High));
    EXPECT_FALSE(Scene.LineTraceSingle(Hit, {0, 0, 0}, {5000, 0, 0}, All()));
    const FCollisionShape Probe = FCollisionShape::MakeSphere(10.f);
    EXPECT_FALSE(Scene.OverlapAnyTest(Probe, {1000, 0, 0}, FQuat::Identity, All()));
    EXPECT_TRUE(Scene.OverlapAnyTest(Probe, {0, 3000, 0}, FQuat::Identity, All()));
    Settle();
    EXPECT_TRUE(Scene.OverlapAnyTest(Probe, {0, 3000, 0}, FQuat::Identity, All()));
    EXPECT_EQ(Scene.GetNumBodies(), 1);
}

// A field of a few hundred bodies of every shape: one scene lets them all come to rest, the other keeps
// them where new bodies go. Every trace and overlap test must answer exactly alike in both, also after
// some bodies are removed.
TEST(CollisionFieldTest, ABigFieldAnswersAlikeAtRestAndMoving)
{
    FCollisionScene Resting;
    FCollisionScene Moving;
    std::mt19937 Random(7u);
    std::uniform_real_distribution<float> Unit(0.f, 1.f);
    const auto Spread = [&](float Size) { return (Unit(Random) - 0.5f) * Size; };
    TArray<FCollisionBodyId> Bodies;
    for (int32 Index = 0; Index < 300; ++Index)
    {
        FCollisionBodySettings Settings;
        const float Size = 50.f + 300.f * Unit(Random);
        switch (Index % 3)
        {
        case 0:
            Settings.Shape = FCollisionShape::MakeSphere(Size);
            break;
        case 1:
            Settings.Shape = FCollisionShape::MakeBox({Size, Size * 0.5f, Size * 0.25f});
            break;
        default:
            Settings.Shape = FCollisionShape::MakeCapsule(Size * 0.5f, Size);
            break;
        }
        Settings.Transform = FTransform(FRotator(Spread(360.f), Spread(360.f), Spread(360.f)),
                                        FVector(Spread(20000.f), Spread(20000.f), Spread(4000.f)));
        Settings.ObjectType = Index % 2 == 0 ? ECC_WorldStatic : ECC_PhysicsBody;
        Settings.UserData = reinterpret_cast<void*>(static_cast<intptr_t>(Index + 1));
        Settings.bGenerateOverlaps = Index % 5 == 0;
        const FCollisionBodyId Body = Resting.AddBody(Settings);
        ASSERT_EQ(Moving.AddBody(Settings), Body);
        Bodies.Add(Body);
    }
    const auto Settle = [&Resting]
    {
        TArray<FCollisionOverlapPair> Pairs;
        for (int Pass = 0; Pass < 64; ++Pass)
        {
            Resting.GetOverlappingPairs(Pairs);
        }
    };
    const auto Compare = [&](const char* Stage)
    {
        SCOPED_TRACE(Stage);
        const FCollisionObjectQueryParams All(FCollisionObjectQueryParams::AllObjects);
        FCollisionObjectQueryParams Rocks;
        Rocks.AddObjectTypesToQuery(ECC_PhysicsBody);
        for (int32 Ray = 0; Ray < 200; ++Ray)
        {
            // Long rays across the field and short ones inside it.
            const FVector Start(Spread(24000.f), Spread(24000.f), Spread(5000.f));
            const FVector End = Ray % 2 == 0
                                    ? FVector(Spread(24000.f), Spread(24000.f), Spread(5000.f))
                                    : Start + FVector(Spread(3000.f), Spread(3000.f), Spread(3000.f));
            const FCollisionObjectQueryParams& Types = Ray % 3 == 0 ? Rocks : All;
            TArray<FCollisionHit> RestingHits;
            TArray<FCollisionHit> MovingHits;
            Resting.LineTraceMulti(RestingHits, Start, End, Types);
            Moving.LineTraceMulti(MovingHits, Start, End, Types);
            ASSERT_EQ(RestingHits.Num(), MovingHits.Num()) << "ray " << Ray;
            for (int32 Hit = 0; Hit < RestingHits.Num(); ++Hit)
            {
                EXPECT_EQ(RestingHits[Hit].Body, MovingHits[Hit].Body) << "ray " << Ray;
                EXPECT_EQ(RestingHits[Hit].Distance, MovingHits[Hit].Distance) << "ray " << Ray;
            }
            FCollisionHit RestingHit;
            FCollisionHit MovingHit;
            ASSERT_EQ(Resting.LineTraceSingle(RestingHit, Start, End, Types),
                      Moving.LineTraceSingle(MovingHit, Start, End, Types))
                << "ray " << Ray;
            EXPECT_EQ(RestingHit.Body, MovingHit.Body) << "ray " << Ray;
            EXPECT_EQ(RestingHit.Distance, MovingHit.Distance) << "ray " << Ray;
            const FCollisionShape Probe = FCollisionShape::MakeBox({200.f, 100.f, 50.f});
            EXPECT_EQ(Resting.OverlapAnyTest(Probe, Start, FQuat::Identity, Types),
                      Moving.OverlapAnyTest(Probe, Start, FQuat::Identity, Types))
                << "probe " << Ray;
        }
    };
    Settle();
    Compare("all at rest");
    for (int32 Index = 0; Index < Bodies.Num(); Index += 7)
    {
        ASSERT_TRUE(Resting.RemoveBody(Bodies[Index]));
        ASSERT_TRUE(Moving.RemoveBody(Bodies[Index]));
    }
    Compare("some removed");
    Settle();
    Compare("rest of them at rest again");
}
