/*
 * Checks the static helpers of UPlayerModuleTools against hand-worked numbers and edge cases:
 * scaling projected points, widget and box geometry, laser aiming, shield impacts, pawn lookup and
 * wrapping arithmetic. The fixture tests share a machine context, a temporary options directory
 * and a world that has begun play; the arithmetic test needs none of these. Scaling tests feed
 * their settings in through a console variable and the options cache before calling the helper.
 * World tests first spawn boxes, pawns or projectiles, then compare the returned transform,
 * pointer or actor count.
 */
#include "Tools/PlayerModuleTools.h"

#include "Combat/BaseProjectile.h"
#include "Settings/SaveOptionsFile.h"

#include "Core/ConsoleManager.h"
#include "Core/MachineContext.h"
#include "Framework/PlayerState.h"
#include "Support/TemporaryDirectory.h"
#include "Support/WorldTestActors.h"
#include "World/SceneComponent.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace
{
// A shield impact that only marks where it was spawned.
class AToolsTestShieldImpact : public AActor
{
    KAZ_DECLARE_CLASS(AToolsTestShieldImpact, AActor)

public:
    AToolsTestShieldImpact() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }
};

class AToolsTestProjectile : public ABaseProjectile
{
    KAZ_DECLARE_CLASS(AToolsTestProjectile, ABaseProjectile)

public:
    AToolsTestProjectile()
    {
        RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
        // The class Generate_Impact_Projectile is expected to spawn for this projectile;
        // CountImpacts looks for the same type.
        m_ShieldImpactClass = AToolsTestShieldImpact::StaticClass();
    }
};

// Each test on a machine of its own: a fresh console and a fresh options cache.
class PlayerModuleToolsTest : public ::testing::Test
{
protected:
    PlayerModuleToolsTest() : Scope(Context) {}

    void SetUp() override { World.BeginPlay(); }

    // Loads the options cache from a file whose only value of interest is the full screen flag.
    void SetFullscreen(bool bFullscreen)
    {
        USaveOptionsFile::SetFileDirectory(Directory.GetPath());
        USaveOptionsFile::WriteOptionInFile(80, 70, 2, bFullscreen, 100, 1, 2, 3, 4, false, false, 50, 50,
                                            "Pilot", 1, "Arena", true, 0);
        // Writing changes only the file. Reading with true reloads the cache, which is what the
        // scaling helper consults, so without this call the previous flag would stay in force. A
        // failed ASSERT leaves only this function, and the calling test carries on.
        ASSERT_EQ(USaveOptionsFile::ReadOptionFile(true).m_fullscreen, bFullscreen);
    }
    void SetResolutionQuality(float Quality)
    {
        // The lookup result is used at once, so the variable must already be registered on the
        // console.
        IConsoleManager::Get().FindConsoleVariable("sg.ResolutionQuality")->Set(Quality);
    }

    int32 CountImpacts() const
    {
        int32 Count = 0;
        for (const auto& Actor : World.GetActorList())
        {
            // Destroyed actors can still be in the world's list, so those pending kill are not
            // counted.
            Count += Actor->IsA<AToolsTestShieldImpact>() && !Actor->IsPendingKill() ? 1 : 0;
        }
        return Count;
    }

    // Scope is built from Context and so must be declared after it. Destruction runs in reverse
    // order, which takes the world down while the directory, the scope and the context still
    // exist.
    FMachineContext Context{"tools"};
    FMachineScope Scope;
    FTemporaryDirectory Directory;
    UWorld World;
};

// Compares unit directions, so the distance to the target plays no part. From the origin to (900,
// 0, 200) the expected forward vector is about (0.976, 0, 0.217).
void ExpectForwardTowards(const FTransform& Transform, const FVector& From, const FVector& To)
{
    const FVector Expected = (To - From).GetSafeNormal();
    const FVector Forward = Transform.GetRotation().GetForwardVector();
    EXPECT_TRUE(Forward.Equals(Expected, 1e-4f)) << Forward.ToString() << " vs " << Expected.ToString();
}
} // namespace

KAZ_IMPLEMENT_CLASS(AToolsTestShieldImpact)
KAZ_IMPLEMENT_CLASS(AToolsTestProjectile)

TEST_F(PlayerModuleToolsTest, ProjectedPointScale)
{
    struct FCase
    {
        const char* Name;
        float Quality;
        bool bFullscreen;
        FVector2D Viewport;
        FVector2D Resolution;
        FVector2D Expected;
    };
    // Quality and full screen add up to one factor. Quality 50 gives 2, while 51 already leaves
    // the point alone. Full screen adds the squared diagonal ratio less one: 1920 x 1080 against
    // 1280 x 720 gives 1.5 squared = 2.25, so 1 + 1.25 turns 400 into 900. Together they make 2 +
    // 1.25 = 3.25, hence 1300 and 975. A viewport smaller than the resolution, or a zero size for
    // either, adds nothing.
    const FCase Cases[] = {
        {"quality 100, windowed", 100.f, false, {1920, 1080}, {1280, 720}, {400, 300}},
        {"quality 50 doubles", 50.f, false, {1920, 1080}, {1280, 720}, {800, 600}},
        {"quality 51 keeps", 51.f, false, {0, 0}, {0, 0}, {400, 300}},
        {"full screen adds the squared diagonal ratio", 100.f, true, {1920, 1080}, {1280, 720}, {900, 675}},
        {"full screen, viewport smaller", 100.f, true, {1280, 720}, {1920, 1080}, {400, 300}},
        {"full screen, no resolution", 100.f, true, {1920, 1080}, {0, 0}, {400, 300}},
        {"full screen, no viewport", 100.f, true, {0, 0}, {1280, 720}, {400, 300}},
        {"full screen at quality 50", 50.f, true, {1920, 1080}, {1280, 720}, {1300, 975}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Both settings outlast a pass of the loop, so every row sets both of them again.
        SetResolutionQuality(Case.Quality);
        SetFullscreen(Case.bFullscreen);
        const FVector2D Result = UPlayerModuleTools::FixProjectedPointWithScale(
            FVector2D(400, 300), ProjectionData{Case.Viewport, Case.Resolution});
        EXPECT_TRUE(Result.Equals(Case.Expected, 1e-3f)) << Result.ToString();
    }
}

TEST_F(PlayerModuleToolsTest, ProjectedPointScaleNeverReadsTheDisk)
{
    SetFullscreen(true);
    // The file now says windowed; the cache still says full screen.
    USaveOptionsFile::WriteOptionInFile(80, 70, 2, false, 100, 1, 2, 3, 4, false, false, 50, 50, "Pilot", 1,
                                        "Arena", true, 0);
    // Only the cached flag can give (900, 675); going by the windowed file would leave the point
    // at (400, 300).
    const FVector2D Result = UPlayerModuleTools::FixProjectedPointWithScale(
        FVector2D(400, 300), ProjectionData{{1920, 1080}, {1280, 720}});
    EXPECT_TRUE(Result.Equals(FVector2D(900, 675), 1e-3f)) << Result.ToString();
}

TEST_F(PlayerModuleToolsTest, WidgetPositionAndBoxCorners)
{
    // The position is carried over from the first size to the second: 960 * 1280 / 1920 = 640 and
    // 540 * 720 / 1080 = 360.
    EXPECT_EQ(UPlayerModuleTools::FixeWidgetPosition({960, 540}, {1920, 1080}, {1280, 720}),
              FVector2D(640, 360));

    const TArray<FVector> Corners =
        UPlayerModuleTools::GetMeshBoundingBox({FVector(10, 20, 30), FVector(1, 2, 3)});
    // Each corner is the centre plus or minus the extent, such as 10 + 1 = 11 and 10 - 1 = 9 on X.
    // They are compared by index, so the order of the corners is checked too.
    const FVector Expected[] = {{11, 22, 33}, {11, 18, 27}, {11, 18, 33}, {11, 22, 27},
                                {9, 22, 33},  {9, 18, 33},  {9, 22, 27},  {9, 18, 27}};
    ASSERT_EQ(Corners.Num(), 8);
    for (int32 Index = 0; Index < 8; ++Index)
    {
        EXPECT_EQ(Corners[Index], Expected[Index]) << "corner " << Index + 1;
    }
}

TEST_F(PlayerModuleToolsTest, LaserAimsAtTheEndOfAnEmptyRay)
{
    // With nothing in the way the aim point lies 50000 ahead and 200 up, so the pitch is atan(200
    // / 50000), about 0.229 degrees.
    const FTransform Straight = UPlayerModuleTools::GetLaserTransform(0.f, FTransform(), &World, 1);
    EXPECT_EQ(Straight.GetLocation(), FVector::ZeroVector);
    EXPECT_EQ(Straight.GetScale3D(), FVector(1, 1, 1));
    const FRotator Aim = Straight.Rotator();
    EXPECT_NEAR(Aim.Pitch, 0.229f, 1e-3f);
    EXPECT_NEAR(Aim.Yaw, 0.f, 1e-4f);
    EXPECT_NEAR(Aim.Roll, 0.f, 1e-4f);

    // The offset moves the start of the shot along the ship's right axis while the aim point stays
    // put. A shot from 300 to the right therefore turns left, with negative yaw, and one from -300
    // turns right.
    const FTransform Right = UPlayerModuleTools::GetLaserTransform(300.f, FTransform(), &World, 1);
    EXPECT_TRUE(Right.GetLocation().Equals(FVector(0, 300, 0), 1e-3f));
    EXPECT_LT(Right.Rotator().Yaw, 0.f);
    ExpectForwardTowards(Right, FVector(0, 300, 0), FVector(50000, 0, 200));

    const FTransform Left = UPlayerModuleTools::GetLaserTransform(-300.f, FTransform(), &World, 1);
    EXPECT_GT(Left.Rotator().Yaw, 0.f);

    // Turned and scaled: the right axis of a ship facing +Y is -X; the scale is dropped.
    const FTransform Turned(FRotator(0, 90, 0), FVector(100, 100, 0), FVector(3, 3, 3));
    // The offset takes X from 100 to 100 - 300 = -200; with the scale of 3 applied it would be
    // -800. The aim point is 50000 along +Y and 200 up from the ship, at (100, 50100, 200).
    const FTransform FromTurned = UPlayerModuleTools::GetLaserTransform(300.f, Turned, &World, 1);
    EXPECT_TRUE(FromTurned.GetLocation().Equals(FVector(-200, 100, 0), 1e-2f));
    EXPECT_EQ(FromTurned.GetScale3D(), FVector(1, 1, 1));
    ExpectForwardTowards(FromTurned, FVector(-200, 100, 0), FVector(100, 50100, 200));
}

TEST_F(PlayerModuleToolsTest, LaserLooksThroughItsOwnShipAndPawnsWithoutPlayers)
{
    // A wall across the aim ray whose near face is at X = 4900.
    SpawnTestBox(World, FVector(5000, 0, 200), FVector(100, 1000, 1000));
    struct FCase
    {
        const char* Name;
        std::optional<int32> PawnPlayerId;
        FVector ExpectedAimPoint;
    };
    const FCase Cases[] = {
        {"the shooter's own ship", 7, {4900, 0, 200}},
        {"a pawn nobody flies", std::nullopt, {4900, 0, 200}},
        {"another player's ship", 8, {900, 0, 200}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The pawn stands between the ship and the wall with its near face at X = 900. If it
        // blocks the ray the shot climbs 200 over 900, otherwise 200 over 4900, so the direction
        // alone shows which one was hit.
        ATestPawn* Pawn = SpawnTestPawn(World, FVector(1000, 0, 200), Case.PawnPlayerId);
        const FTransform Shot = UPlayerModuleTools::GetLaserTransform(0.f, FTransform(), &World, 7);
        ExpectForwardTowards(Shot, FVector::ZeroVector, Case.ExpectedAimPoint);
        // Removed so that the next row meets only its own pawn and the wall.
        Pawn->Destroy();
    }
}

TEST_F(PlayerModuleToolsTest, ShieldImpactOnlyBeyondTheShield)
{
    EXPECT_TRUE(UPlayerModuleTools::Generate_Impact_Projectile(nullptr));

    // Exactly 50000 from the origin still counts as inside; the projectile at 50001 is the one
    // that produces an impact.
    auto* Inside = World.SpawnActor<AToolsTestProjectile>(AToolsTestProjectile::StaticClass(),
                                                          FVector(50000, 0, 0), FRotator::ZeroRotator);
    EXPECT_TRUE(UPlayerModuleTools::Generate_Impact_Projectile(Inside));
    EXPECT_EQ(CountImpacts(), 0);

    auto* Beyond = World.SpawnActor<AToolsTestProjectile>(AToolsTestProjectile::StaticClass(),
                                                          FVector(0, -50001, 0), FRotator::ZeroRotator);
    EXPECT_TRUE(UPlayerModuleTools::Generate_Impact_Projectile(Beyond));
    // A repeated call for the same projectile returns true again but must not add a second impact.
    // The result is true in every case here, so only the count tells whether something was
    // spawned.
    EXPECT_TRUE(UPlayerModuleTools::Generate_Impact_Projectile(Beyond));
    EXPECT_EQ(CountImpacts(), 1);
    // Without an impact this loop would check nothing, so it relies on the count above.
    for (const auto& Actor : World.GetActorList())
    {
        if (Actor->IsA<AToolsTestShieldImpact>())
        {
            // Turned towards the point where the shot met the shield.
            EXPECT_NEAR(Actor->GetActorRotation().Yaw, -90.f, 1e-3f);
        }
    }
}

TEST_F(PlayerModuleToolsTest, PawnById)
{
    // Nobody mainly serves as the actor through which the world is found. Having no player, it
    // must not match -1 either, which is looked up like any other id.
    ATestPawn* Nobody = SpawnTestPawn(World, FVector::ZeroVector, std::nullopt);
    // Spawn order matters: Gone would be the first match for 3 but is destroyed below, so First is
    // expected, ahead of Second.
    ATestPawn* Gone = SpawnTestPawn(World, FVector::ZeroVector, 3);
    ATestPawn* First = SpawnTestPawn(World, FVector::ZeroVector, 3);
    ATestPawn* Second = SpawnTestPawn(World, FVector::ZeroVector, 3);
    ATestPawn* Minus = SpawnTestPawn(World, FVector::ZeroVector, -1);
    Gone->Destroy();

    EXPECT_EQ(UPlayerModuleTools::ToolsGetPawnById(Nobody, 3), First);
    EXPECT_NE(UPlayerModuleTools::ToolsGetPawnById(Nobody, 3), Second);
    EXPECT_EQ(UPlayerModuleTools::ToolsGetPawnById(Nobody, -1), Minus);
    EXPECT_EQ(UPlayerModuleTools::ToolsGetPawnById(Nobody, 4), nullptr);
    EXPECT_EQ(UPlayerModuleTools::ToolsGetPawnById(nullptr, 3), nullptr);

    // Constructed directly instead of being spawned, so it has no world whose pawns could be
    // searched.
    AActor Unplaced;
    EXPECT_EQ(UPlayerModuleTools::ToolsGetPawnById(&Unplaced, 3), nullptr);
}

// The integer helpers wrap at both ends of int32, where plain signed overflow would be undefined
// behaviour. The float values are exact in binary, so they can be compared with plain equality.
TEST(PlayerModuleToolsArithmeticTest, WrapsAndModifiesNothing)
{
    constexpr int32 Max = std::numeric_limits<int32>::max();
    constexpr int32 Min = std::numeric_limits<int32>::min();
    EXPECT_EQ(UPlayerModuleTools::IntegerAddEqual(2, 3), 5);
    EXPECT_EQ(UPlayerModuleTools::IntegerAddEqual(Max, 1), Min);
    EXPECT_EQ(UPlayerModuleTools::IntegerMinusEqual(2, 3), -1);
    EXPECT_EQ(UPlayerModuleTools::IntegerMinusEqual(Min, 1), Max);
    EXPECT_EQ(UPlayerModuleTools::FloatAddEqual(0.5f, 0.25f), 0.75f);
    EXPECT_EQ(UPlayerModuleTools::FloatMinusEqual(0.5f, 0.25f), 0.25f);
}
