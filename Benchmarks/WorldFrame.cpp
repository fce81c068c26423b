// One frame of a world holding 1100 idle actors (an asteroid field's worth): each has a sphere body in
// the collision scene and its tick on, doing nothing. Measures the frame's own cost: the tick pass,
// the overlap pairs, the timers and the end-of-frame flush; the second argument says whether the
// spheres generate overlap events (the component default), which brings them into the pair search.

#include "World/SphereComponent.h"
#include "World/World.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
class AIdleActor : public AActor
{
    KAZ_DECLARE_CLASS(AIdleActor, AActor)

public:
    AIdleActor()
    {
        PrimaryActorTick.bCanEverTick = true;
        Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
        Sphere->SetSphereRadius(200.f);
        RootComponent = Sphere;
    }

private:
    USphereComponent* Sphere = nullptr;
};
} // namespace

KAZ_IMPLEMENT_CLASS(AIdleActor)

static void BM_FrameOfIdleActors(benchmark::State& State)
{
    const int32 Count = static_cast<int32>(State.range(0));
    const bool bGenerateOverlaps = State.range(1) != 0;
    UWorld World;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // A ring of radius 40000, spread in height, the spheres apart from each other.
        const float Angle = 2.f * PI * static_cast<float>(Index) / static_cast<float>(Count);
        const FVector Location(40000.f * std::cos(Angle), 40000.f * std::sin(Angle),
                               static_cast<float>(Index % 7) * 600.f);
        AIdleActor* Actor =
            World.SpawnActor<AIdleActor>(AIdleActor::StaticClass(), Location, FRotator::ZeroRotator);
        Cast<USphereComponent>(Actor->GetRootComponent())->SetGenerateOverlapEvents(bGenerateOverlaps);
    }
    World.BeginPlay();
    for (auto _ : State)
    {
        World.Tick(1.f / 60.f);
        World.FlushDestroyedActors();
    }
    State.SetItemsProcessed(State.iterations() * Count);
}
BENCHMARK(BM_FrameOfIdleActors)->Args({1100, 0})->Args({1100, 1})->Unit(benchmark::kMicrosecond);
