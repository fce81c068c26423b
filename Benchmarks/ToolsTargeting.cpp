// The targeting helpers in an arena of 1100 asteroids: the plasma target among 16 candidates, and the
// aim of one laser shot through the field. The world is built once, outside the timed part. Also the
// scale of one projected HUD point.

#include "Tools/PlayerModuleTools.h"

#include "GameModes/DefaultPlayerState.h"
#include "Settings/SaveOptionsFile.h"

#include "Core/MachineContext.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "World/SphereComponent.h"
#include "World/World.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>

namespace
{
class ABenchAsteroid : public AActor
{
    KAZ_DECLARE_CLASS(ABenchAsteroid, AActor)

public:
    ABenchAsteroid()
    {
        Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
        Sphere->SetCollisionObjectType(ECC_WorldDynamic);
        RootComponent = Sphere;
    }
    USphereComponent* Sphere = nullptr;
};

class ABenchTargetShip : public APawn
{
    KAZ_DECLARE_CLASS(ABenchTargetShip, APawn)

public:
    ABenchTargetShip()
    {
        Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
        Sphere->SetCollisionObjectType(ECC_Pawn);
        Sphere->SetSphereRadius(150.f);
        RootComponent = Sphere;
    }
    USphereComponent* Sphere = nullptr;
};

// The local ship at the origin facing +X, 1100 asteroids in the arena's sphere (kept off the line of
// the shots), and 16 enemy ships.
struct FBenchArena
{
    // Spread: the candidates anywhere around the ship; otherwise all under the crosshair, farthest first,
    // so that every one of them is traced.
    explicit FBenchArena(bool bSpread)
    {
        World.BeginPlay();
        std::mt19937 Random(7);
        std::uniform_real_distribution<float> Unit(-1.f, 1.f);
        FActorSpawnParameters Parameters;
        Parameters.bNoCollisionFail = true;
        for (int32 Index = 0; Index < 1100;)
        {
            const FVector Location(Unit(Random) * 50000.f, Unit(Random) * 50000.f, Unit(Random) * 50000.f);
            if (Location.SizeSquared() > 50000.f * 50000.f ||
                FMath::Abs(Location.Y) + FMath::Abs(Location.Z) < 3000.f)
            {
                continue;
            }
            auto* Asteroid = World.SpawnActor<ABenchAsteroid>(ABenchAsteroid::StaticClass(), Location,
                                                              FRotator(), Parameters);
            Asteroid->Sphere->SetSphereRadius(300.f + 1200.f * (Unit(Random) + 1.f) * 0.5f);
            ++Index;
        }
        Controller = World.SpawnActor<APlayerController>();
        Owner = World.SpawnActor<ABenchTargetShip>();
        Controller->Possess(Owner);
        for (int32 Index = 0; Index < 16; ++Index)
        {
            const FVector Location =
                bSpread ? FVector(Unit(Random) * 30000.f, Unit(Random) * 30000.f, Unit(Random) * 3000.f)
                        : FVector(30000.f - 1500.f * static_cast<float>(Index), 0.f, 0.f);
            auto* State = World.SpawnActor<ADefaultPlayerState>();
            State->PlayerId = Index + 2;
            State->m_Position = Location;
            State->m_MeshBounds = AABBData{Location, FVector(150.f, 150.f, 60.f)};
            Candidates.Add(State);
            auto* Ship = World.SpawnActor<ABenchTargetShip>(ABenchTargetShip::StaticClass(), Location,
                                                            FRotator(), Parameters);
            Ship->PlayerState = State;
        }
    }

    UWorld World;
    APlayerController* Controller = nullptr;
    ABenchTargetShip* Owner = nullptr;
    TArray<ADefaultPlayerState*> Candidates;
    const ProjectionData Screen{{1280.f, 720.f}, {1280.f, 720.f}};
};
} // namespace

KAZ_IMPLEMENT_CLASS(ABenchAsteroid)
KAZ_IMPLEMENT_CLASS(ABenchTargetShip)

static void BM_GetPlasmaTargetId(benchmark::State& State)
{
    FBenchArena Arena(State.range(0) != 0);
    int32 Target = -1;
    for (auto _ : State)
    {
        Target = UPlayerModuleTools::GetPlasmaTargetId(1, Arena.Candidates, Arena.Owner, Arena.Controller,
                                                       Arena.Screen);
        benchmark::DoNotOptimize(Target);
    }
    State.counters["target"] = static_cast<double>(Target);
}
// Arg 0: all 16 under the crosshair, farthest first (16 traces); 1: spread around the ship.
BENCHMARK(BM_GetPlasmaTargetId)->Arg(0)->Arg(1);

static void BM_GetLaserTransform(benchmark::State& State)
{
    FBenchArena Arena(true);
    // Aimed across the field: the ray meets what lies within 50,000 units.
    const FTransform Spawn(FRotator(10.f, 30.f, 0.f), FVector(0.f, 0.f, 0.f));
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(UPlayerModuleTools::GetLaserTransform(300.f, Spawn, &Arena.World, 1));
    }
}
BENCHMARK(BM_GetLaserTransform);

// One HUD point scaled for the screen, with a full-screen options cache holding names of the longest
// kept size: the scale reads the cached options for every point projected.
static void BM_FixProjectedPointWithScale(benchmark::State& State)
{
    FMachineContext Machine;
    FMachineScope Scope(Machine);
    const std::filesystem::path Folder =
        std::filesystem::temp_directory_path() / ("kaz_bench_options_" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder);
    USaveOptionsFile::SetFileDirectory(Folder.string());
    USaveOptionsFile::WriteOptionInFile(80, 70, 2, true, 100, 1, 2, 3, 4, false, false, 50, 50,
                                        FString(std::string(USaveOptionsFile::MaxPseudoBytes, 'p')), 1,
                                        FString(std::string(USaveOptionsFile::MaxNomPartieBytes, 'n')), true,
                                        0);
    USaveOptionsFile::ReadOptionFile(true);
    std::filesystem::remove_all(Folder);
    const ProjectionData Screen{{1280.f, 720.f}, {1920.f, 1080.f}};
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(
            UPlayerModuleTools::FixProjectedPointWithScale(FVector2D(400.f, 300.f), Screen));
    }
}
BENCHMARK(BM_FixProjectedPointWithScale);
