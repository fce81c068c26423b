/*
 * Checks the view a player controller takes from its pawn and the projection of world points to
 * the screen, all without a window. The fixture spawns a controller and a pawn in a fresh world
 * and possesses the pawn; the tests then turn the pawn and ask the controller. The projection
 * table relies on the 1280 by 720 size that the first test pins down.
 */
#include "Framework/PlayerController.h"

#include "Support/WorldTestActors.h"

#include <gtest/gtest.h>

namespace
{
class PlayerControllerCameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        World.BeginPlay();
        Controller = World.SpawnActor<APlayerController>();
        Pawn = SpawnTestPawn(World, FVector(100.f, 200.f, 300.f), std::nullopt);
        Controller->Possess(Pawn);
    }

    UWorld World;
    APlayerController* Controller = nullptr;
    ATestPawn* Pawn = nullptr;
};

TEST_F(PlayerControllerCameraTest, ViewsFromItsPawnOnAWindowlessViewport)
{
    Pawn->SetActorRotation(FRotator(10.f, 20.f, 0.f));
    FVector Location;
    FRotator Rotation;
    Controller->GetPlayerViewPoint(Location, Rotation);
    EXPECT_EQ(Location, FVector(100.f, 200.f, 300.f));
    EXPECT_TRUE(Rotation.Equals(FRotator(10.f, 20.f, 0.f), 1e-3f)) << Rotation.ToString().ToUtf8();
    int32 Width = 0;
    int32 Height = 0;
    Controller->GetViewportSize(Width, Height);
    EXPECT_EQ(Width, 1280);
    EXPECT_EQ(Height, 720);
}

struct FProjectionCase
{
    const char* Name;
    FRotator PawnRotation;
    // From the pawn.
    FVector Offset;
    bool bProjects;
    // Read only when bProjects is true; the cases that fail leave it at its default.
    FVector2D Screen;
};

// Cases print as their names, so test names stay short and the same from run to run.
void PrintTo(const FProjectionCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ProjectionTest : public PlayerControllerCameraTest, public testing::WithParamInterface<FProjectionCase>
{
};

TEST_P(ProjectionTest, ProjectsThroughANinetyDegreeCamera)
{
    const FProjectionCase& Case = GetParam();
    Pawn->SetActorRotation(Case.PawnRotation);
    // Lies outside the viewport, so a failed projection that still wrote to its output would show.
    const FVector2D Untouched(-1.f, -1.f);
    FVector2D Screen = Untouched;
    EXPECT_EQ(Controller->ProjectWorldLocationToScreen(Pawn->GetActorLocation() + Case.Offset, Screen),
              Case.bProjects);
    const FVector2D Expected = Case.bProjects ? Case.Screen : Untouched;
    EXPECT_NEAR(Screen.X, Expected.X, 1e-2f);
    EXPECT_NEAR(Screen.Y, Expected.Y, 1e-2f);
}

// At ninety degrees the half width of 640 pixels matches a sideways offset equal to the distance
// ahead. The vertical axis uses the same scale: 500 up at 1000 ahead is 0.5 * 640 = 320 pixels
// above the centre, and 360 - 320 = 40. With a yaw of 90 the pawn faces along positive Y.
INSTANTIATE_TEST_SUITE_P(
    Camera, ProjectionTest,
    testing::Values(
        FProjectionCase{"Ahead", FRotator(), FVector(1000.f, 0.f, 0.f), true, FVector2D(640.f, 360.f)},
        // Half the field of view to the right reaches the right edge.
        FProjectionCase{"RightEdge", FRotator(), FVector(1000.f, 1000.f, 0.f), true,
                        FVector2D(1280.f, 360.f)},
        FProjectionCase{"AboveWithSquarePixels", FRotator(), FVector(1000.f, 0.f, 500.f), true,
                        FVector2D(640.f, 40.f)},
        FProjectionCase{"TurnedPawn", FRotator(0.f, 90.f, 0.f), FVector(0.f, 1000.f, 0.f), true,
                        FVector2D(640.f, 360.f)},
        FProjectionCase{"Behind", FRotator(), FVector(-1000.f, 0.f, 0.f), false, FVector2D()},
        FProjectionCase{"BehindTurnedPawn", FRotator(0.f, 90.f, 0.f), FVector(0.f, -1000.f, 0.f), false,
                        FVector2D()},
        FProjectionCase{"OnTheCameraPlane", FRotator(), FVector(0.f, 500.f, 0.f), false, FVector2D()},
        FProjectionCase{"AtTheCamera", FRotator(), FVector(), false, FVector2D()}),
    [](const testing::TestParamInfo<FProjectionCase>& Info) { return std::string(Info.param.Name); });
} // namespace
