// The networked ship's movement: one interpolation step of a ship flown elsewhere with a full history
// (render time in the middle of the history, and before all of it, the longest scan), and one received
// sample into a full history (59 records move one place).

#include "Ships/PlayerControllerNetwork.h"

#include "World/SceneComponent.h"
#include "World/World.h"

#include <benchmark/benchmark.h>

namespace
{
class ABenchNetworkShip : public APlayerControllerNetwork
{
    KAZ_DECLARE_CLASS(ABenchNetworkShip, APlayerControllerNetwork)

public:
    ABenchNetworkShip() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }
    using APlayerControllerNetwork::InterpolateMovement;
};

// A ship with 60 samples a 60th of a second apart, the newest at 1 s.
ABenchNetworkShip* SpawnShipWithFullHistory(UWorld& World)
{
    auto* Ship = World.SpawnActor<ABenchNetworkShip>();
    for (int32 Index = APlayerControllerNetwork::MaxMovementSamples - 1; Index >= 0; --Index)
    {
        const float Time = 1.f - static_cast<float>(Index) / 60.f;
        Ship->RPC_ReplicateMovement_Implementation(FVector(Time * 2000.f, 0.f, 0.f),
                                                   FRotator(0.f, Time * 90.f, 0.f), Time);
    }
    return Ship;
}
} // namespace

KAZ_IMPLEMENT_CLASS(ABenchNetworkShip)

static void BM_InterpolationStep(benchmark::State& State)
{
    UWorld World;
    ABenchNetworkShip* Ship = SpawnShipWithFullHistory(World);
    // Arg 0: render time half a second back (30 samples scanned); 1: before every sample (all 60).
    const float Synchronized = State.range(0) == 0 ? 0.575f : -1.f;
    for (auto _ : State)
    {
        Ship->InterpolateMovement(Synchronized);
        benchmark::DoNotOptimize(Ship->GetActorLocation());
    }
}
BENCHMARK(BM_InterpolationStep)->Arg(0)->Arg(1);

static void BM_ReceiveSample(benchmark::State& State)
{
    UWorld World;
    ABenchNetworkShip* Ship = SpawnShipWithFullHistory(World);
    float Time = 1.f;
    for (auto _ : State)
    {
        Time += 1.f / 60.f;
        Ship->RPC_ReplicateMovement_Implementation(FVector(Time, 0.f, 0.f), FRotator(0.f, Time, 0.f), Time);
    }
    benchmark::DoNotOptimize(Ship->GetMovementSample(0));
}
BENCHMARK(BM_ReceiveSample);
