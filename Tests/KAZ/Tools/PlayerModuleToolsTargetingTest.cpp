/*
 * Checks which player the plasma weapon targets, which players the HUD lists, and the screen
 * circle test behind the crosshair. The fixture puts a possessed ship at the origin, so expected
 * pixels can be worked out by hand. Candidates are player states with a published position and
 * box, with or without a pawn in the world, and many tests ask for both the target and the HUD
 * list because the two share their rules of exclusion. A target of -1 means that no candidate
 * qualified.
 */
#include "Tools/PlayerModuleTools.h"

#include "GameModes/DefaultPlayerState.h"

#include "Core/ConsoleManager.h"
#include "Core/MachineContext.h"
#include "Framework/PlayerController.h"
#include "Support/WorldTestActors.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// The local player's ship at the origin, facing +X, seen through its controller's camera: a point
// (D, Y, Z) ahead shows at (640 + 640 Y / D, 360 - 640 Z / D) on the 1280 x 720 viewport.
class TargetingTest : public ::testing::Test
{
protected:
    TargetingTest() : Scope(Context) {}

    void SetUp() override
    {
        World.BeginPlay();
        Controller = World.SpawnActor<APlayerController>();
        OwnerShip = SpawnTestPawn(World, FVector::ZeroVector, std::nullopt);
        OwnerState = SpawnPlayer(OwnerId, "Owner", FVector::ZeroVector);
        // Set before Possess, so that the ship takes the player state over from its controller.
        // The HUD list stays empty for a ship that has none.
        Controller->PlayerState = OwnerState;
        Controller->Possess(OwnerShip);
    }

    // A player whose ship's published position and bounds are at Location, a box of half size 100.
    ADefaultPlayerState* SpawnPlayer(int32 PlayerId, const char* Name, const FVector& Location)
    {
        auto* State = World.SpawnActor<ADefaultPlayerState>();
        State->PlayerId = PlayerId;
        State->PlayerName = Name;
        State->m_Position = Location;
        State->m_MeshBounds = AABBData{Location, FVector(100, 100, 100)};
        return State;
    }
    // The same with the ship itself in the world, where the HUD list finds it.
    ADefaultPlayerState* SpawnShip(int32 PlayerId, const char* Name, const FVector& Location)
    {
        ADefaultPlayerState* State = SpawnPlayer(PlayerId, Name, Location);
        // The pawn points at the state that carries the published data. The two are separate, so a
        // test can move either one without the other.
        SpawnTestPawn(World, Location, std::nullopt)->PlayerState = State;
        return State;
    }

    int32 Target(const TArray<ADefaultPlayerState*>& Candidates)
    {
        return UPlayerModuleTools::GetPlasmaTargetId(OwnerId, Candidates, OwnerShip, Controller, Windowed);
    }
    TArray<int32> Listed()
    {
        TArray<int32> Ids;
        for (const PlayerInfoForHUD& Info :
             UPlayerModuleTools::GetPlayerInfosForHUD(OwnerShip, Controller, Windowed))
        {
            Ids.Add(Info.PlayerId);
        }
        return Ids;
    }
    bool OnCircle(const TArray<FVector>& Points, const FVector2D& Origin, float Radius)
    {
        return UPlayerModuleTools::PointsAreOnTheScreenCircle(Controller, Points, Origin, Radius, Windowed);
    }

    static constexpr int32 OwnerId = 1;
    const ProjectionData Windowed{{1280, 720}, {1280, 720}};

    // The scope must make this machine current before the world is built, and the reverse order of
    // destruction takes the world down first.
    FMachineContext Context{"targeting"};
    FMachineScope Scope;
    UWorld World;
    APlayerController* Controller = nullptr;
    ATestPawn* OwnerShip = nullptr;
    ADefaultPlayerState* OwnerState = nullptr;
};

// Ahead at distance 640, so that Y and Z read as pixels from the screen centre (Z upwards).
FVector Pixel(float DX, float DY)
{
    // Screen Y grows downwards while world Z grows upwards, hence the minus sign. Pixel(-200,
    // -200) becomes (640, -200, 200) and shows at (440, 160).
    return FVector(640.f, DX, -DY);
}
const FVector Behind(-100.f, 0.f, 0.f);
} // namespace

TEST_F(TargetingTest, ScreenCircle)
{
    const FVector2D Centre(640, 360);
    struct FCase
    {
        const char* Name;
        TArray<FVector> Points;
        FVector2D Origin;
        float Radius;
        bool bExpected;
    };
    // The test passes in two ways: a point lies closer to the origin than the radius, or the
    // origin lies in the rectangle spanned by the projected points, with the minimum edges
    // included and the maximum edges not. A radius of 1 in the rectangle cases rules out the first
    // way, as the corners are at least 100 pixels off. Projection ends at the first point behind
    // the camera, so the order of the points decides which of them count.
    const FCase Cases[] = {
        {"no point", {}, Centre, 100.f, false},
        {"a point strictly inside", {Pixel(99, 0)}, Centre, 100.f, true},
        {"a point exactly on the circle", {Pixel(100, 0)}, Centre, 100.f, false},
        {"a single point outside spans no rectangle", {Pixel(300, 0)}, Centre, 100.f, false},
        {"the centre inside the rectangle", {Pixel(-200, -200), Pixel(200, 200)}, Centre, 1.f, true},
        {"on the rectangle's minimum X edge", {Pixel(-100, -100), Pixel(100, 100)}, {540, 360}, 1.f, true},
        {"on the rectangle's minimum Y edge", {Pixel(-100, -100), Pixel(100, 100)}, {640, 260}, 1.f, true},
        {"on the rectangle's maximum X edge", {Pixel(-100, -100), Pixel(100, 100)}, {740, 360}, 1.f, false},
        {"on the rectangle's maximum Y edge", {Pixel(-100, -100), Pixel(100, 100)}, {640, 460}, 1.f, false},
        {"a first point behind the camera",
         {Behind, Pixel(0, 0), Pixel(-200, -200), Pixel(200, 200)},
         Centre,
         100.f,
         false},
        {"the points before one behind the camera count",
         {Pixel(-200, -200), Pixel(200, 200), Behind},
         Centre,
         1.f,
         true},
        {"the points after one behind the camera do not",
         {Pixel(-200, -200), Behind, Pixel(200, 200)},
         Centre,
         1.f,
         false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(OnCircle(Case.Points, Case.Origin, Case.Radius), Case.bExpected);
    }
    // A null controller gives false even for a point at the very centre.
    EXPECT_FALSE(
        UPlayerModuleTools::PointsAreOnTheScreenCircle(nullptr, {Pixel(0, 0)}, Centre, 100.f, Windowed));
}

TEST_F(TargetingTest, ScreenCircleTestsRescaledPoints)
{
    // At quality 50 the point at (320, 180) is drawn at the centre of the HUD.
    IConsoleManager::Get().FindConsoleVariable("sg.ResolutionQuality")->Set(50.f);
    // Half quality doubles the projected coordinates: (320, 180) becomes (640, 360). The true
    // centre moves to (1280, 720) and so leaves the circle.
    EXPECT_TRUE(OnCircle({Pixel(-320, -180)}, FVector2D(640, 360), 1.f));
    EXPECT_FALSE(OnCircle({Pixel(0, 0)}, FVector2D(640, 360), 1.f));
}

TEST_F(TargetingTest, NearestVisibleCandidateIsTheTarget)
{
    ADefaultPlayerState* Near = SpawnShip(2, "Near", FVector(1000, 0, 0));
    ADefaultPlayerState* Far = SpawnShip(3, "Far", FVector(2000, 0, 0));
    EXPECT_EQ(Target({Near, Far}), 2);
    EXPECT_EQ(Target({Far, Near}), 2);
    // Null entries are skipped. Far is still found although the pawn of Near stands in the line of
    // sight, since pawns do not block it.
    EXPECT_EQ(Target({nullptr, Far, nullptr}), 3);
    EXPECT_EQ(Listed(), (TArray<int32>{2, 3}));

    // At the same distance the earlier entry wins.
    ADefaultPlayerState* Twin = SpawnShip(4, "Twin", FVector(1000, 0, 0));
    EXPECT_EQ(Target({Twin, Near}), 4);
    EXPECT_EQ(Target({Near, Twin}), 2);
}

TEST_F(TargetingTest, CandidatesThatAreNeverTargetedNorListed)
{
    // Each candidate fails for a reason of its own. The dead one, the spectator and the one with
    // the owner's id stand straight ahead, where a valid player would be chosen.
    ADefaultPlayerState* Dead = SpawnShip(2, "Dead", FVector(1000, 0, 0));
    Dead->m_IsDead = true;
    ADefaultPlayerState* Spectator = SpawnShip(3, "Spectator", FVector(1000, 0, 0));
    Spectator->m_IsSpectate = true;
    // The centre shows at x 1280. Even the box corner nearest the crosshair, at depth 1100 and 900
    // to the side, is about 524 pixels away from it, far outside the radius of 100.
    ADefaultPlayerState* AsideOfTheCrosshair = SpawnShip(4, "Aside", FVector(1000, 1000, 0));
    ADefaultPlayerState* BehindTheCamera = SpawnShip(5, "Behind", FVector(-1000, 0, 0));
    ADefaultPlayerState* OwnId = SpawnShip(OwnerId, "Me again", FVector(1000, 0, 0));

    EXPECT_EQ(Target({Dead, Spectator, AsideOfTheCrosshair, BehindTheCamera, OwnId, OwnerState}), -1);
    EXPECT_TRUE(Listed().IsEmpty());
}

TEST_F(TargetingTest, TargetingRange)
{
    // The range includes its limit: 40000 is still targeted and 40001 is not.
    ADefaultPlayerState* AtRange = SpawnShip(2, "AtRange", FVector(40000, 0, 0));
    // The pawn is put at the origin, well within range, so it is the published position that rules
    // this player out of both the target and the list.
    ADefaultPlayerState* Beyond = SpawnShip(3, "Beyond", FVector(0, 0, 0));
    // Published beyond the range while its box stays under the crosshair.
    Beyond->m_Position = FVector(40001, 0, 0);
    Beyond->m_MeshBounds = AABBData{FVector(40001, 0, 0), FVector(100, 100, 100)};
    EXPECT_EQ(Target({AtRange}), 2);
    EXPECT_EQ(Target({Beyond}), -1);
    EXPECT_EQ(Listed(), (TArray<int32>{2}));
}

TEST_F(TargetingTest, OnlyPawnsDoNotBlockTheLineOfSight)
{
    ADefaultPlayerState* BehindAsteroid = SpawnShip(2, "BehindAsteroid", FVector(3000, 0, 0));
    // A world object halfway to the candidate hides it, whereas the pawn placed the same way
    // before the other candidate does not.
    SpawnTestSphere(World, FVector(1500, 0, 0), 200.f, ECC_WorldDynamic);
    ADefaultPlayerState* BehindShip = SpawnShip(3, "BehindShip", FVector(0, 3000, 0));
    SpawnTestPawn(World, FVector(0, 1500, 0), 9);
    // The second candidate sits to the side: the camera turns to face it.
    EXPECT_EQ(Target({BehindAsteroid}), -1);
    EXPECT_EQ(Listed(), (TArray<int32>{}));

    // Facing +Y brings BehindShip under the crosshair and moves BehindAsteroid off to the side.
    OwnerShip->SetActorRotation(FRotator(0, 90, 0));
    EXPECT_EQ(Target({BehindAsteroid, BehindShip}), 3);
    EXPECT_EQ(Listed(), (TArray<int32>{3}));
}

TEST_F(TargetingTest, HudRecordShowsThePawnWhereItIs)
{
    ADefaultPlayerState* Enemy = SpawnShip(2, "Enemy", FVector(1000, 0, 0));
    // The pawn has moved on since the position was published.
    APawn* EnemyShip = UPlayerModuleTools::ToolsGetPawnById(OwnerShip, 2);
    ASSERT_NE(EnemyShip, nullptr);
    EnemyShip->SetActorLocation(FVector(1000, 50, 0));
    ADefaultPlayerState* Offscreen = SpawnShip(3, "Offscreen", FVector(1000, 0, 0));
    // Its box is under the crosshair, its ship behind the camera.
    UPlayerModuleTools::ToolsGetPawnById(OwnerShip, 3)->SetActorLocation(FVector(-1000, 0, 0));

    const TArray<PlayerInfoForHUD> Infos =
        UPlayerModuleTools::GetPlayerInfosForHUD(OwnerShip, Controller, Windowed);
    ASSERT_EQ(Infos.Num(), 2);
    EXPECT_EQ(Infos[0].PlayerName, Enemy->PlayerName);
    EXPECT_EQ(Infos[0].PlayerId, 2);
    EXPECT_EQ(Infos[0].Location, FVector(1000, 50, 0));
    // Measured from the ship at the origin to the pawn's present place: 1000000 + 2500 = 1002500.
    // The published position would give 1000000.
    EXPECT_FLOAT_EQ(Infos[0].DistanceSquared, 1000.f * 1000.f + 50.f * 50.f);
    // The pawn is 50 to the side at depth 1000, so x is 640 + 640 * 50 / 1000 = 672.
    EXPECT_TRUE(Infos[0].LocationProjected.Equals(FVector2D(672, 360), 1e-3f))
        << Infos[0].LocationProjected.ToString();
    EXPECT_EQ(Infos[1].PlayerName, Offscreen->PlayerName);
    // A pawn behind the camera cannot be projected and reports (0, 0), yet the player stays on the
    // list.
    EXPECT_EQ(Infos[1].LocationProjected, FVector2D(0, 0));
}

TEST_F(TargetingTest, TargetingAgreesWithTheScreenCircleOfTheBoxCorners)
{
    // Boxes of all sizes all around a turned camera, many of them near the crosshair's edge: the
    // plasma target is exactly what the circle test of their eight corners says.
    OwnerShip->SetActorLocation(FVector(20000.f, -15000.f, 3000.f));
    OwnerShip->SetActorRotation(FRotator(20.f, 135.f, 10.f));
    const FVector Eye = OwnerShip->GetActorLocation();
    const FQuat View = OwnerShip->GetActorQuat();
    // The fixed seed repeats the same boxes on every run of a build, so a failing candidate index
    // can be looked up again.
    std::mt19937 Random(11);
    std::uniform_real_distribution<float> Unit(-1.f, 1.f);
    int32 Targeted = 0;
    for (const float Quality : {100.f, 50.f})
    {
        IConsoleManager::Get().FindConsoleVariable("sg.ResolutionQuality")->Set(Quality);
        for (int32 Index = 0; Index < 3000; ++Index)
        {
            // Depth runs from 300 to 12300. Even with the wide spread of 2 a candidate is at most
            // three times its depth away, 36900 units, so the range of 40000 never decides the
            // answer.
            const float Depth = 300.f + 6000.f * (Unit(Random) + 1.f);
            // Mostly around the crosshair's edge, a few anywhere, some behind.
            const float Spread = Index % 10 == 0 ? 2.f : 0.25f;
            const FVector Local(Index % 7 == 0 ? -Depth : Depth, Depth * Spread * Unit(Random),
                                Depth * Spread * Unit(Random));
            const FVector Extent(500.f * (Unit(Random) + 1.f), 400.f * (Unit(Random) + 1.f),
                                 300.f * (Unit(Random) + 1.f));
            // Only the player state is spawned, without a pawn or any obstacle, so the line of
            // sight stays clear and the circle test alone decides.
            ADefaultPlayerState* Candidate = SpawnPlayer(2, "Candidate", Eye + View.RotateVector(Local));
            Candidate->m_MeshBounds.m_BoxExtent = Extent;
            const bool bOnCircle = UPlayerModuleTools::PointsAreOnTheScreenCircle(
                Controller, UPlayerModuleTools::GetMeshBoundingBox(Candidate->m_MeshBounds),
                FVector2D(640, 360), 100.f, Windowed);
            SCOPED_TRACE(::testing::Message() << "quality " << Quality << ", candidate " << Index);
            EXPECT_EQ(Target({Candidate}), bOnCircle ? 2 : -1);
            Targeted += bOnCircle;
            // Keeps the world from filling up with 6000 player states.
            Candidate->Destroy();
        }
    }
    // Both answers were given often.
    EXPECT_GT(Targeted, 300);
    EXPECT_LT(Targeted, 5700);
}

TEST_F(TargetingTest, MissingOwnerOrController)
{
    // A valid target, as the last check confirms, so each -1 and empty list before it comes from
    // the argument or player state left out.
    ADefaultPlayerState* Enemy = SpawnShip(2, "Enemy", FVector(1000, 0, 0));
    EXPECT_EQ(UPlayerModuleTools::GetPlasmaTargetId(OwnerId, {Enemy}, nullptr, Controller, Windowed), -1);
    EXPECT_EQ(UPlayerModuleTools::GetPlasmaTargetId(OwnerId, {Enemy}, OwnerShip, nullptr, Windowed), -1);
    EXPECT_TRUE(UPlayerModuleTools::GetPlayerInfosForHUD(nullptr, Controller, Windowed).IsEmpty());
    EXPECT_TRUE(UPlayerModuleTools::GetPlayerInfosForHUD(OwnerShip, nullptr, Windowed).IsEmpty());

    OwnerShip->PlayerState.Reset();
    EXPECT_TRUE(UPlayerModuleTools::GetPlayerInfosForHUD(OwnerShip, Controller, Windowed).IsEmpty());
    // The plasma target names its owner by id and needs no player state on the ship.
    EXPECT_EQ(UPlayerModuleTools::GetPlasmaTargetId(OwnerId, {Enemy}, OwnerShip, Controller, Windowed), 2);
}
