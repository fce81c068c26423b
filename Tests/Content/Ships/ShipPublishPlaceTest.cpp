#include "Content/Ships/KAZ_Original_Controller.h"
#include "GameModes/DefaultPlayerState.h"

#include "Core/MachineContext.h"
#include "World/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The axis-aligned box around the ship's box turned by Rotation, from the quaternion's own rotation of
// each axis.
FVector TurnedBoxExtent(const FQuat& Rotation)
{
    const FVector Extent(AKAZ_Original_Controller::BoxExtentX, AKAZ_Original_Controller::BoxExtentY,
                         AKAZ_Original_Controller::BoxExtentZ);
    FVector Bounds = FVector::ZeroVector;
    for (const FVector& Axis : {Rotation.GetForwardVector() * Extent.X, Rotation.GetRightVector() * Extent.Y,
                                Rotation.GetUpVector() * Extent.Z})
    {
        Bounds += FVector(FMath::Abs(Axis.X), FMath::Abs(Axis.Y), FMath::Abs(Axis.Z));
    }
    return Bounds;
}
} // namespace

// Every machine publishes every ship's place and turned box on its player's state each frame; the HUD
// and the plasma's targeting read them, so they must be exactly the box the ship's rotation gives.
TEST(ShipPublishPlaceTest, PublishesTheTurnedBoxExactly)
{
    FMachineContext Context("publish");
    FMachineScope Scope(Context);
    UWorld World;
    World.BeginPlay();
    FActorSpawnParameters Parameters;
    Parameters.bNoCollisionFail = true;
    auto* Ship = World.SpawnActor<AKAZ_Original_Controller>(
        AKAZ_Original_Controller::StaticClass(), FVector(100.f, -200.f, 300.f), FRotator(), Parameters);
    auto* Player = World.SpawnActor<ADefaultPlayerState>();
    Ship->PlayerState = Player;

    // The axes and a spread of turns: a last-bit difference shows in some of them.
    TArray<FRotator> Rotations = {FRotator(0.f, 0.f, 0.f), FRotator(0.f, 90.f, 0.f), FRotator(90.f, 0.f, 0.f),
                                  FRotator(-90.f, 180.f, 0.f)};
    for (int32 Index = 0; Index < 500; ++Index)
    {
        const float Turn = static_cast<float>(Index);
        Rotations.Add(FRotator(std::fmod(Turn * 37.3f, 180.f) - 90.f, std::fmod(Turn * 71.9f, 360.f) - 180.f,
                               std::fmod(Turn * 13.7f, 360.f) - 180.f));
    }
    for (const FRotator& Rotation : Rotations)
    {
        SCOPED_TRACE(Rotation.ToString().ToUtf8());
        Ship->SetActorRotation(Rotation);
        Ship->Tick(0.f);
        EXPECT_EQ(Player->m_Position, Ship->GetActorLocation());
        EXPECT_EQ(Player->m_MeshBounds.m_Origin, Ship->GetActorLocation());
        EXPECT_EQ(Player->m_MeshBounds.m_BoxExtent, TurnedBoxExtent(Ship->GetActorQuat()));
    }
}
