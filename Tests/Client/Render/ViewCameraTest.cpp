/*
 * Checks that FViewCamera, built from a player controller's screen projection, puts world
 * locations where that controller's own projection puts them. The fixture possesses a pawn at a
 * known place; each test then sets a process-wide viewport or camera and turns the pawn before it
 * asks for the projection, because the projection reflects those settings. The viewport is copied
 * in SetUp and put back in TearDown, so one case's size does not reach the next.
 */
#include "Client/Render/ViewCamera.h"

#include "Support/WorldTestActors.h"

#include "Framework/MachineCamera.h"
#include "Framework/MachineViewport.h"
#include "Framework/PlayerController.h"

#include <gtest/gtest.h>

namespace
{
struct FCameraCase
{
    const char* Name;
    int32 Width;
    int32 Height;
    FRotator PawnRotation;
    // Added to the pawn's location in world axes, not turned by PawnRotation. In the Behind case
    // the pawn faces yaw 30 while (-4000, -2000) points to about yaw 207, which puts the location
    // at its back.
    FVector Offset;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the name where it would
// otherwise dump the struct's bytes.
void PrintTo(const FCameraCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

class ViewCameraTest : public testing::TestWithParam<FCameraCase>
{
protected:
    void SetUp() override
    {
        Saved = FMachineViewport::Get();
        World.BeginPlay();
        Controller = World.SpawnActor<APlayerController>();
        Pawn = SpawnTestPawn(World, FVector(-3000.f, 12000.f, 450.f), std::nullopt);
        Controller->Possess(Pawn);
    }
    void TearDown() override { FMachineViewport::Get() = Saved; }

    FMachineViewport Saved;
    UWorld World;
    APlayerController* Controller = nullptr;
    ATestPawn* Pawn = nullptr;
};

// The drawn camera puts every location at the pixel the controller's projection gives, at the window's
// size, and refuses what is behind exactly when the projection does.
TEST_P(ViewCameraTest, DrawsWhereTheControllerProjects)
{
    const FCameraCase& Case = GetParam();
    FMachineViewport::Get() = {Case.Width, Case.Height};
    Pawn->SetActorRotation(Case.PawnRotation);
    const FVector Location = Pawn->GetActorLocation() + Case.Offset;

    FVector2D Projected(-1.f, -1.f);
    const bool bProjects = Controller->ProjectWorldLocationToScreen(Location, Projected);
    const FViewCamera Camera(Controller->GetScreenProjection());
    float X = -1.f;
    float Y = -1.f;
    // Compared before the pixels, since X and Y mean something only when both sides accept the
    // location.
    ASSERT_EQ(Camera.ToPixel(Location, X, Y), bProjects);
    if (bProjects)
    {
        EXPECT_NEAR(X, Projected.X, 0.05f);
        EXPECT_NEAR(Y, Projected.Y, 0.05f);
        // Within the drawn depth range.
        float Clip[4];
        Camera.GetViewProjection().TransformPoint(Location, Clip);
        // Dividing by the fourth component gives normalised depth, which OpenGL clips outside -1
        // to 1. The location 90000 units away has to pass this too.
        EXPECT_GT(Clip[2] / Clip[3], -1.f);
        EXPECT_LT(Clip[2] / Clip[3], 1.f);
    }
}

// Seen from behind, the camera sits back and up from the ship, and the ship shows below the crosshair.
TEST_F(ViewCameraTest, FromBehindTheShipIsAheadOfTheCameraAndBelowTheCentre)
{
    FMachineCamera::Get() = {2400.f, 600.f};
    Pawn->SetActorRotation(FRotator(0.f, 90.f, 0.f));
    FVector Location;
    FRotator Rotation;
    Controller->GetPlayerViewPoint(Location, Rotation);
    FMachineCamera::Get() = FMachineCamera();
    EXPECT_NEAR(Location.X, -3000.f, 0.1f);
    // Yaw 90 faces along +Y, so 2400 back gives 12000 - 2400 = 9600, and X stays as it was.
    EXPECT_NEAR(Location.Y, 12000.f - 2400.f, 0.1f);
    EXPECT_NEAR(Location.Z, 450.f + 600.f, 0.1f);
    FMachineCamera::Get() = {2400.f, 600.f};
    const FViewCamera Camera(Controller->GetScreenProjection());
    float X = 0.f;
    float Y = 0.f;
    ASSERT_TRUE(Camera.ToPixel(Pawn->GetActorLocation(), X, Y));
    FMachineCamera::Get() = FMachineCamera();
    // Half of 1280 by 720. This test sets no size and relies on the one the viewport already has.
    // Y grows downwards, so a value above 360 is below the crosshair.
    EXPECT_NEAR(X, 640.f, 0.05f);
    EXPECT_GT(Y, 360.f);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, ViewCameraTest,
    testing::Values(
        FCameraCase{"Ahead", 1280, 720, FRotator(), FVector(5000.f, 0.f, 0.f)},
        FCameraCase{"OffCentreWide", 1920, 1080, FRotator(), FVector(5000.f, 2200.f, -900.f)},
        FCameraCase{"TurnedAndPitched", 1280, 720, FRotator(25.f, 140.f, 0.f),
                    FVector(-3000.f, 4000.f, 2500.f)},
        FCameraCase{"Rolled", 1024, 768, FRotator(-10.f, -60.f, 35.f), FVector(800.f, -2500.f, 600.f)},
        FCameraCase{"FarAcrossTheArena", 1280, 720, FRotator(0.f, 90.f, 0.f),
                    FVector(300.f, 90000.f, -2000.f)},
        FCameraCase{"Behind", 1280, 720, FRotator(0.f, 30.f, 0.f), FVector(-4000.f, -2000.f, 0.f)}));
} // namespace
