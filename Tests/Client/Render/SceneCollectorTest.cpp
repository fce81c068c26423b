/*
 * Checks what the collector lists for drawing a frame: rocks, ships and the strength of the
 * boundary. The first test plays a real match until it is running, collects the host's world, and
 * walks the actor list beside the drawn instances to compare size, place and colour. It then
 * collects again as a watcher with no ship. The boundary test needs no world, since the strength
 * depends only on a position.
 */
#include "Client/Render/SceneCollector.h"

#include "Content/Asteroids/Asteroid.h"
#include "Content/Controllers/KAZ_Player_Controller.h"
#include "Content/Ships/KAZ_Original_Controller.h"
#include "Game/Match/MatchRunner.h"
#include "GameModes/DeathMatch_GameState.h"

#include "Framework/PlayerState.h"
#include "Runtime/Machine.h"
#include "World/SphereComponent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The first three rows of a column hold one axis after rotation and scaling. Rotation keeps
// lengths, so the length of the column is the scale along that axis. Column 3 holds the position
// instead.
float ColumnLength(const FMatrix4& Placement, int Column)
{
    return std::sqrt(Placement.At(0, Column) * Placement.At(0, Column) +
                     Placement.At(1, Column) * Placement.At(1, Column) +
                     Placement.At(2, Column) * Placement.At(2, Column));
}

// The host's world of a running three-player match: what a watcher's frame lists of it.
TEST(SceneCollector, ListsEveryRockAtItsSizeAndEveryShipInItsPilotsColourButTheOneFlown)
{
    FMatchSettings Settings;
    Settings.Players = 3;
    Settings.Seed = 4;
    FMatchRunner Runner(Settings);
    std::string Error;
    ASSERT_TRUE(Runner.Start(Error)) << Error;
    FMachine* Host = Runner.GetHostMachine();
    auto Running = [&]
    {
        const auto* GameState = Host->GetWorld()->GetGameState<ADeathMatch_GameState>();
        return GameState && GameState->IsMatchInProgress();
    };
    // Gives the match up to 7200 frames, two minutes at 60 a second, to get under way. The
    // assertion below catches a match that never does.
    for (int32 Frame = 0; Frame < 60 * 120 && !Running(); ++Frame)
    {
        Runner.StepFrame();
    }
    Runner.StepFrame();
    ASSERT_TRUE(Running());

    FMachineScope Scope(Host->GetContext());
    const UWorld& World = *Host->GetWorld();
    // The ship flown by the host is passed to the collector so that it can be left out of the
    // list.
    const auto* Flown = World.GetFirstLocalPlayerController<AKAZ_Player_Controller>()->GetShip();
    ASSERT_NE(Flown, nullptr);
    FSceneCollector Collector;
    FSceneItems Items;
    Collector.Collect(World, Flown, Flown->GetActorLocation(), 0.0, Items);

    int32 Rocks = 0;
    int32 Ships = 0;
    for (const std::unique_ptr<AActor>& Actor : World.GetActorList())
    {
        // Hidden rocks are skipped here as the collector skips them by default. Both sides must
        // leave out the same actors, or the indices below would no longer match.
        if (Actor->IsActorBeingDestroyed() || Actor->bHidden)
        {
            continue;
        }
        if (const auto* Rock = Cast<AAsteroid>(Actor.get()))
        {
            // The nth visible rock in the actor list is expected to be the nth instance drawn, so
            // the collector has to keep the order of the list.
            const FMeshInstance& Drawn =
                Items.Get(EShading::Lit, EMeshKind::Rock)[static_cast<size_t>(Rocks++)];
            // The scale of the placement equals the rock's radius.
            EXPECT_NEAR(ColumnLength(Drawn.Placement, 0), Rock->Sphere->GetScaledSphereRadius(), 0.01f);
            EXPECT_NEAR(Drawn.Placement.At(0, 3), Rock->GetActorLocation().X, 0.01f);
        }
        else if (const auto* Ship = Cast<AKAZ_Original_Controller>(Actor.get()); Ship && Ship != Flown)
        {
            const FMeshInstance& Drawn =
                Items.Get(EShading::Lit, EMeshKind::Ship)[static_cast<size_t>(Ships++)];
            const FColor4 Expected = GetPlayerColor(Ship->GetPlayerState()->PlayerId);
            EXPECT_FLOAT_EQ(Drawn.Color.R, Expected.R);
            EXPECT_FLOAT_EQ(Drawn.Color.G, Expected.G);
            EXPECT_FLOAT_EQ(Drawn.Color.B, Expected.B);
            EXPECT_NEAR(Drawn.Placement.At(1, 3), Ship->GetActorLocation().Y, 0.01f);
        }
    }
    EXPECT_GT(Rocks, 100);
    // Three players less the one being flown. The size checks below then rule out extra instances
    // that the loop would not have noticed.
    EXPECT_EQ(Ships, 2);
    EXPECT_EQ(Items.Get(EShading::Lit, EMeshKind::Rock).size(), static_cast<size_t>(Rocks));
    EXPECT_EQ(Items.Get(EShading::Lit, EMeshKind::Ship).size(), static_cast<size_t>(Ships));

    // Watching, the rocks the host hides far from its own ship are drawn too: the whole field.
    int32 AllRocks = 0;
    for (const std::unique_ptr<AActor>& Actor : World.GetActorList())
    {
        AllRocks += Cast<AAsteroid>(Actor.get()) && !Actor->IsActorBeingDestroyed() ? 1 : 0;
    }
    ASSERT_GT(AllRocks, Rocks) << "the host hides no rock: nothing to check";
    FSceneCollector Watching;
    Watching.SetDrawHiddenRocks(true);
    // Items still holds the first collection. Collect has to replace it, or the count would be the
    // visible rocks plus the whole field.
    Watching.Collect(World, nullptr, FVector::ZeroVector, 0.0, Items);
    EXPECT_EQ(Items.Get(EShading::Lit, EMeshKind::Rock).size(), static_cast<size_t>(AllRocks));
}

TEST(SceneCollector, TheBoundaryShowsFaintlyInsideAndStronglyNearOrOutside)
{
    const float Radius = FSceneCollector::BoundaryRadius;
    const float Deep = FSceneCollector::GetBoundaryStrength(FVector::ZeroVector);
    // The positions lie on different axes, so the strength must come from the distance to the
    // centre and not from a single coordinate.
    const float Near = FSceneCollector::GetBoundaryStrength(FVector(0.f, Radius - 2000.f, 0.f));
    const float Outside = FSceneCollector::GetBoundaryStrength(FVector(0.f, 0.f, -(Radius + 1.f)));
    EXPECT_LT(Deep, 0.2f);
    EXPECT_GT(Near, 0.5f);
    EXPECT_LT(Near, 1.f);
    EXPECT_FLOAT_EQ(Outside, 1.f);
    // Exactly at BoundaryNearDistance from the edge the strength still equals that at the centre,
    // so it starts to rise only closer in to the boundary.
    EXPECT_FLOAT_EQ(FSceneCollector::GetBoundaryStrength(
                        FVector(Radius - FSceneCollector::BoundaryNearDistance, 0.f, 0.f)),
                    Deep);
}
} // namespace
