// The exact box and sphere penetration test against hand cases, and against Bullet's general contact
// test on random placements (away from the tolerance, where rounding may decide either way).

#include "World/Collision/ShapePenetration.h"
#include "World/Collision/BulletShapeFactory.h"

#include "Core/Rotator.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace
{
// Depth that a pair must exceed to count as penetrating, in both tests. Two cubes of half extent
// 100 placed 199.995 apart overlap by 0.005, so they still count as clear.
constexpr double Tolerance = 0.01;

btTransform Place(const FVector& Location, const FRotator& Rotation = FRotator(0.f, 0.f, 0.f))
{
    return FBulletShapeFactory::ToBullet(Rotation.Quaternion(), Location);
}

// Bullet's deepest contact between the two shapes: positive when they interpenetrate.
double BulletDepth(const FCollisionShape& A, const btTransform& PlaceA, const FCollisionShape& B,
                   const btTransform& PlaceB)
{
    // The objects keep raw pointers to their shapes, so the shapes are declared first: locals are
    // destroyed in reverse order, and each shape outlives the object that uses it. Neither object
    // is added to the world, since contactPairTest takes the pair directly.
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher(&Configuration);
    btDbvtBroadphase Broadphase;
    btCollisionWorld World(&Dispatcher, &Broadphase, &Configuration);
    const std::unique_ptr<btCollisionShape> ShapeA = FBulletShapeFactory::MakeShape(A);
    const std::unique_ptr<btCollisionShape> ShapeB = FBulletShapeFactory::MakeShape(B);
    btCollisionObject ObjectA;
    btCollisionObject ObjectB;
    ObjectA.setCollisionShape(ShapeA.get());
    ObjectB.setCollisionShape(ShapeB.get());
    ObjectA.setWorldTransform(PlaceA);
    ObjectB.setWorldTransform(PlaceB);
    struct FDeepest final : btCollisionWorld::ContactResultCallback
    {
        // This value survives when Bullet reports no contact. It reads as far apart, so such a
        // pair lies well outside the band skipped by the random test and is compared as not
        // penetrating.
        double Depth = -1.e9;
        btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override
        {
            // Bullet gives penetration as a negative distance, hence the flipped sign. One pair
            // can yield several contact points, and the maximum keeps the deepest.
            Depth = std::max(Depth, -static_cast<double>(Point.getDistance()));
            return 0;
        }
    } Deepest;
    World.contactPairTest(&ObjectA, &ObjectB, Deepest);
    return Deepest.Depth;
}
} // namespace

TEST(ShapePenetrationTest, HandCases)
{
    struct FCase
    {
        const char* Name;
        FCollisionShape A;
        btTransform PlaceA;
        FCollisionShape B;
        btTransform PlaceB;
        // Three answers are possible: true, false, or no value when the exact test does not handle
        // the pair of shapes. An empty optional does not equal false, so the two cannot be mixed
        // up.
        std::optional<bool> Expected;
    };
    // Box sizes are half extents, so two unturned cubes touch at 200 between centres, and a ball
    // touches a cube's face at 150.
    const FCollisionShape Cube = FCollisionShape::MakeBox({100, 100, 100});
    const FCollisionShape Ball = FCollisionShape::MakeSphere(50);
    // The ball off a corner overlaps the cube on X and Y taken separately, as 140 - 50 is below
    // 100. The nearest corner is 40 away on both axes, though, which makes about 56.6 and exceeds
    // the radius of 50.
    const FCase Cases[] = {
        {"boxes apart", Cube, Place({0, 0, 0}), Cube, Place({250, 0, 0}), false},
        {"boxes touching", Cube, Place({0, 0, 0}), Cube, Place({200, 0, 0}), false},
        {"boxes within the tolerance", Cube, Place({0, 0, 0}), Cube, Place({199.995f, 0, 0}), false},
        {"boxes overlapping", Cube, Place({0, 0, 0}), Cube, Place({190, 30, -20}), true},
        // Turned 45 degrees, the second box's corner reaches 141 along X: it is clear at 242, in at 240.
        {"turned box clear of the corner", Cube, Place({0, 0, 0}), Cube, Place({242, 0, 0}, {0, 45, 0}),
         false},
        {"turned box on the corner", Cube, Place({0, 0, 0}), Cube, Place({240, 0, 0}, {0, 45, 0}), true},
        {"ball off a corner", Ball, Place({140, 140, 0}), Cube, Place({0, 0, 0}), false},
        {"ball on a face", Cube, Place({0, 0, 0}), Ball, Place({140, 0, 0}), true},
        {"ball inside", Ball, Place({10, 0, 0}), Cube, Place({0, 0, 0}), true},
        {"balls", Ball, Place({0, 0, 0}), Ball, Place({99, 0, 0}), true},
        {"balls touching", Ball, Place({0, 0, 0}), Ball, Place({100, 0, 0}), false},
        {"capsules go to Bullet", FCollisionShape::MakeCapsule(50, 100), Place({0, 0, 0}), Ball,
         Place({0, 0, 0}), std::nullopt},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(
            FShapePenetration::PenetratesDeeperThan(Case.A, Case.PlaceA, Case.B, Case.PlaceB, Tolerance),
            Case.Expected)
            << Case.Name;
    }
}

TEST(ShapePenetrationTest, AgreesWithBulletOnRandomPlacements)
{
    std::mt19937 Random(7);
    std::uniform_real_distribution<float> Size(10.f, 300.f);
    std::uniform_real_distribution<float> Offset(-500.f, 500.f);
    std::uniform_real_distribution<float> Angle(-180.f, 180.f);
    int32 Compared = 0;
    int32 Penetrating = 0;
    for (int32 Trial = 0; Trial < 3000; ++Trial)
    {
        const auto MakeShape = [&](int32 Kind)
        {
            return Kind == 0 ? FCollisionShape::MakeBox({Size(Random), Size(Random), Size(Random)})
                             : FCollisionShape::MakeSphere(Size(Random));
        };
        // The two remainders walk through all four pairings: box-box, sphere-box, box-sphere,
        // sphere-sphere for trials 0 to 3, so each gets 750 of the 3000 trials.
        const FCollisionShape A = MakeShape(Trial % 2);
        const FCollisionShape B = MakeShape((Trial / 2) % 2);
        // A stays at the origin because only the relative placement matters, but both shapes are
        // turned. The first angle is halved to keep pitch within 90 degrees either way.
        const btTransform PlaceA = Place({0, 0, 0}, {Angle(Random) * 0.5f, Angle(Random), Angle(Random)});
        const btTransform PlaceB = Place({Offset(Random), Offset(Random), Offset(Random)},
                                         {Angle(Random) * 0.5f, Angle(Random), Angle(Random)});
        const double Depth = BulletDepth(A, PlaceA, B, PlaceB);
        // Depths within one unit of the tolerance, about -0.99 to 1.01, are left out because the
        // two methods may round to different sides there.
        if (std::abs(Depth - Tolerance) < 1.0)
        {
            continue;
        }
        ++Compared;
        Penetrating += Depth > Tolerance;
        // An empty optional equals neither true nor false, so leaving a box or sphere pair
        // undecided also fails here.
        EXPECT_EQ(FShapePenetration::PenetratesDeeperThan(A, PlaceA, B, PlaceB, Tolerance), Depth > Tolerance)
            << "trial " << Trial << " depth " << Depth;
    }
    // These bounds keep the test from passing with little to compare: fewer than 500 trials may be
    // skipped, and both outcomes must occur more than 300 times. Without them, a function that
    // returned false for everything could pass if no placement overlapped.
    EXPECT_GT(Compared, 2500);
    EXPECT_GT(Penetrating, 300);
    EXPECT_LT(Penetrating, Compared - 300);
}
