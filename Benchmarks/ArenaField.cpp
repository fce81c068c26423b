// The asteroid belt: laying out the 1000 asteroids with the arena's fixed arguments (spawning them,
// their bodies entering the collision scene, size and tilt), and one frame of the culling sweep over
// 100 of the table's slots with the local player's ship in the belt. The world is built and torn down
// outside the timed part.

#include "Arena/LevelGenerator.h"
#include "Framework/Pawn.h"
#include "Framework/Player.h"
#include "Framework/PlayerController.h"
#include "World/SceneComponent.h"
#include "World/World.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
// A generator as the map places it: with a root, so its spokes run out through its own place.
class ABenchPlacedGenerator : public ALevelGenerator
{
    KAZ_DECLARE_CLASS(ABenchPlacedGenerator, ALevelGenerator)

public:
    ABenchPlacedGenerator() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }
};

// The player's ship, with a place of its own.
class ABenchShip : public APawn
{
    KAZ_DECLARE_CLASS(ABenchShip, APawn)

public:
    ABenchShip() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }
};

const FVector GeneratorLocation(30000.f, 0.f, 0.f);

ALevelGenerator* PlaceGenerator(UWorld& World)
{
    const FVector Location = GeneratorLocation;
    return Cast<ALevelGenerator>(World.SpawnActor(ABenchPlacedGenerator::StaticClass(), &Location, nullptr));
}
} // namespace

KAZ_IMPLEMENT_CLASS(ABenchPlacedGenerator)
KAZ_IMPLEMENT_CLASS(ABenchShip)

static void BM_GenerateField(benchmark::State& State)
{
    std::srand(1);
    for (auto _ : State)
    {
        State.PauseTiming();
        auto World = std::make_unique<UWorld>();
        ALevelGenerator* Generator = PlaceGenerator(*World);
        State.ResumeTiming();

        Generator->GenerateField(100, 10, 0.075f, 500.f);

        State.PauseTiming();
        World.reset();
        State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * 1000);
}
BENCHMARK(BM_GenerateField)->Unit(benchmark::kMillisecond);

static void BM_CullingSweepFrame(benchmark::State& State)
{
    std::srand(1);
    UWorld World;
    ALevelGenerator* Generator = PlaceGenerator(World);
    // The host's ship on the belt: some asteroids near, most far.
    APawn* Ship = World.SpawnActor<ABenchShip>();
    const std::unique_ptr<UPlayer> HostPlayer = UPlayer::MakeLocal();
    APlayerController* Player = World.SpawnActor<APlayerController>();
    Player->SetPlayer(HostPlayer.get());
    Player->Possess(Ship);
    World.BeginPlay();
    const FVector ShipLocation = GeneratorLocation * 1.3f;
    Ship->SetActorLocation(ShipLocation);
    if (!Player->AcknowledgedPawn.IsValid())
    {
        State.SkipWithError("the host's ship is not acknowledged: the sweep would stop early");
        return;
    }
    for (auto _ : State)
    {
        Generator->Tick(1.f / 60.f);
    }
    State.SetItemsProcessed(State.iterations() * ALevelGenerator::SlotsPerFrame);
}
BENCHMARK(BM_CullingSweepFrame)->Unit(benchmark::kNanosecond);
