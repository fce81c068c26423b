// Collision queries through an asteroid belt: 1100 spheres of varied sizes on a ring of radius 40000
// around the origin, 16000 units wide. Rays run the way the game casts them: out from the
// middle across the belt (beams, aim rays) and along chords of the ring (long shots inside the belt).

#include "World/Collision/CollisionScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{
constexpr int32 AsteroidCount = 1100;
constexpr int32 PerSpoke = 11;
constexpr float BeltRadius = 40000.f;
// An asteroid's sphere before its scale.
constexpr float AsteroidRadius = 150.f;

struct FRay
{
    FVector Start;
    FVector End;
};

struct FBelt
{
    FCollisionScene Scene;
    TArray<FRay> RadialRays;
    TArray<FRay> ChordRays;

    explicit FBelt(bool bGenerateOverlaps)
    {
        // Laid out as the game's field generator does: spokes every 3.6 degrees, asteroids at growing
        // distances along each, alternately raised and lowered, jittered, scaled 1 to 5.
        std::mt19937 Random(20240601u);
        std::uniform_real_distribution<float> Unit(0.f, 1.f);
        for (int32 Index = 0; Index < AsteroidCount; ++Index)
        {
            const int32 Spoke = Index / PerSpoke;
            const int32 Place = Index % PerSpoke;
            const float Angle =
                2.f * PI * static_cast<float>(Spoke) / static_cast<float>(AsteroidCount / PerSpoke);
            const float Distance = BeltRadius + (static_cast<float>(Place) - PerSpoke / 2) * 1600.f;
            const FVector Jitter((Unit(Random) - 0.5f) * 600.f, (Unit(Random) - 0.5f) * 600.f,
                                 (Unit(Random) - 0.5f) * 1000.f + (Place % 2 == 0 ? 500.f : -500.f));
            FCollisionBodySettings Settings;
            Settings.Shape = FCollisionShape::MakeSphere(AsteroidRadius);
            Settings.Transform =
                FTransform(FQuat::Identity,
                           FVector(Distance * std::cos(Angle), Distance * std::sin(Angle), 0.f) + Jitter,
                           FVector(1.f + 4.f * Unit(Random)));
            Settings.ObjectType = ECC_PhysicsBody;
            Settings.UserData = reinterpret_cast<void*>(static_cast<intptr_t>(Index + 1));
            Settings.bGenerateOverlaps = bGenerateOverlaps;
            Scene.AddBody(Settings);
        }
        // Five seconds of frames' overlap passes, as a running world makes: they let Bullet settle its
        // bounds tree, as it does in play.
        TArray<FCollisionOverlapPair> Pairs;
        for (int32 Frame = 0; Frame < 300; ++Frame)
        {
            Scene.GetOverlappingPairs(Pairs);
        }
        for (int32 Index = 0; Index < 64; ++Index)
        {
            const float Angle = 2.f * PI * static_cast<float>(Index) / 64.f;
            const FVector Out(std::cos(Angle), std::sin(Angle), 0.f);
            RadialRays.Add({Out * 20000.f, Out * 50000.f});
            // A chord of the ring's centre line spanning a quarter turn.
            const FVector Side(std::cos(Angle + PI / 2.f), std::sin(Angle + PI / 2.f), 0.f);
            ChordRays.Add(
                {Out * BeltRadius, (Out * std::cos(PI / 4.f) + Side * std::sin(PI / 4.f)) * BeltRadius});
        }
    }
};

const FCollisionObjectQueryParams AllObjects(FCollisionObjectQueryParams::AllObjects);

void TraceSingle(benchmark::State& State, const TArray<FRay>& Rays, const FCollisionScene& Scene)
{
    int32 Next = 0;
    int64 Hits = 0;
    FCollisionHit Hit;
    for (auto _ : State)
    {
        const FRay& Ray = Rays[Next];
        Next = (Next + 1) % Rays.Num();
        Hits += Scene.LineTraceSingle(Hit, Ray.Start, Ray.End, AllObjects) ? 1 : 0;
        benchmark::DoNotOptimize(Hit);
    }
    State.counters["hit ratio"] = benchmark::Counter(static_cast<double>(Hits) / State.iterations());
}

void TraceMulti(benchmark::State& State, const TArray<FRay>& Rays, const FCollisionScene& Scene)
{
    int32 Next = 0;
    int64 Hits = 0;
    TArray<FCollisionHit> Found;
    for (auto _ : State)
    {
        const FRay& Ray = Rays[Next];
        Next = (Next + 1) % Rays.Num();
        Scene.LineTraceMulti(Found, Ray.Start, Ray.End, AllObjects);
        Hits += Found.Num();
        benchmark::DoNotOptimize(Found.data());
    }
    State.counters["hits per sweep"] = benchmark::Counter(static_cast<double>(Hits) / State.iterations());
}

void BM_LineTraceSingle_Radial(benchmark::State& State)
{
    static FBelt Belt(false);
    TraceSingle(State, Belt.RadialRays, Belt.Scene);
}
BENCHMARK(BM_LineTraceSingle_Radial);

void BM_LineTraceSingle_Chord(benchmark::State& State)
{
    static FBelt Belt(false);
    TraceSingle(State, Belt.ChordRays, Belt.Scene);
}
BENCHMARK(BM_LineTraceSingle_Chord);

void BM_LineTraceMulti_Radial(benchmark::State& State)
{
    static FBelt Belt(false);
    TraceMulti(State, Belt.RadialRays, Belt.Scene);
}
BENCHMARK(BM_LineTraceMulti_Radial);

void BM_LineTraceMulti_Chord(benchmark::State& State)
{
    static FBelt Belt(false);
    TraceMulti(State, Belt.ChordRays, Belt.Scene);
}
BENCHMARK(BM_LineTraceMulti_Chord);

// Building the belt as a map load does: each asteroid added at unit scale, then sized and tilted (the
// generator's order), with a frame's overlap pass after every hundred, as spawning across frames would.
void BM_BuildBelt(benchmark::State& State)
{
    const bool bGenerateOverlaps = State.range(0) != 0;
    for (auto _ : State)
    {
        FCollisionScene Scene;
        std::mt19937 Random(20240601u);
        std::uniform_real_distribution<float> Unit(0.f, 1.f);
        TArray<FCollisionOverlapPair> Pairs;
        for (int32 Index = 0; Index < AsteroidCount; ++Index)
        {
            const float Angle = 2.f * PI * Unit(Random);
            const float Distance = BeltRadius + (Unit(Random) - 0.5f) * 16000.f;
            FCollisionBodySettings Settings;
            Settings.Shape = FCollisionShape::MakeSphere(AsteroidRadius);
            Settings.Transform.Translation = FVector(Distance * std::cos(Angle), Distance * std::sin(Angle),
                                                     (Unit(Random) - 0.5f) * 1000.f);
            Settings.ObjectType = ECC_PhysicsBody;
            Settings.bGenerateOverlaps = bGenerateOverlaps;
            const FCollisionBodyId Body = Scene.AddBody(Settings);
            FTransform Sized = Settings.Transform;
            Sized.Scale3D = FVector(1.f + 4.f * Unit(Random));
            Scene.SetBodyTransform(Body, Sized);
            Sized.Rotation = FRotator(60.f * Unit(Random), 60.f * Unit(Random), 0.f).Quaternion();
            Scene.SetBodyTransform(Body, Sized);
            if (Index % 100 == 99)
            {
                Scene.GetOverlappingPairs(Pairs);
            }
        }
        benchmark::DoNotOptimize(Scene.GetNumBodies());
    }
}
BENCHMARK(BM_BuildBelt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The per-frame overlap pass with every asteroid generating overlaps, and a ship-sized free spot search
// in the middle of the belt.
void BM_OverlappingPairs(benchmark::State& State)
{
    static FBelt Belt(true);
    TArray<FCollisionOverlapPair> Pairs;
    for (auto _ : State)
    {
        Belt.Scene.GetOverlappingPairs(Pairs);
        benchmark::DoNotOptimize(Pairs.data());
    }
    State.counters["pairs"] = benchmark::Counter(static_cast<double>(Pairs.Num()));
}
BENCHMARK(BM_OverlappingPairs);

// One frame of a world in a 16-player match: the belt at rest, 16 ship boxes (with overlap events) that
// all move and turn, 4 shots that fly, each ship's HUD ray to every other ship, then the overlap pass.
void BM_MatchFrame(benchmark::State& State)
{
    static FBelt Belt(false);
    FCollisionScene& Scene = Belt.Scene;
    constexpr int32 ShipCount = 16;
    constexpr int32 ShotCount = 4;
    static TArray<FCollisionBodyId> Ships;
    static TArray<FCollisionBodyId> Shots;
    const auto ShipPlace = [](int32 Ship, int32 Frame)
    {
        const float Angle =
            2.f * PI * static_cast<float>(Ship) / ShipCount + 0.002f * static_cast<float>(Frame);
        const float Distance = BeltRadius + ((Ship % 3) - 1) * 6000.f;
        return FTransform(
            FRotator(0.f, Angle * 180.f / PI + 90.f, 0.f),
            FVector(Distance * std::cos(Angle), Distance * std::sin(Angle), (Ship % 2) * 800.f));
    };
    if (Ships.IsEmpty())
    {
        for (int32 Ship = 0; Ship < ShipCount + ShotCount; ++Ship)
        {
            FCollisionBodySettings Settings;
            Settings.Shape = Ship < ShipCount ? FCollisionShape::MakeBox({400.f, 300.f, 150.f})
                                              : FCollisionShape::MakeSphere(20.f);
            Settings.Transform = ShipPlace(Ship, 0);
            Settings.ObjectType = Ship < ShipCount ? ECC_Pawn : ECC_WorldDynamic;
            Settings.bGenerateOverlaps = Ship < ShipCount;
            Settings.UserData = reinterpret_cast<void*>(static_cast<intptr_t>(AsteroidCount + Ship + 1));
            (Ship < ShipCount ? Ships : Shots).Add(Scene.AddBody(Settings));
        }
    }
    int32 Frame = 0;
    int64 Visible = 0;
    FCollisionHit Hit;
    TArray<FCollisionOverlapPair> Pairs;
    for (auto _ : State)
    {
        ++Frame;
        for (int32 Ship = 0; Ship < ShipCount; ++Ship)
        {
            Scene.SetBodyTransform(Ships[Ship], ShipPlace(Ship, Frame));
        }
        for (int32 Shot = 0; Shot < ShotCount; ++Shot)
        {
            Scene.SetBodyTransform(Shots[Shot], ShipPlace(Shot * 3, Frame * 7));
        }
        for (int32 From = 0; From < ShipCount; ++From)
        {
            const FCollisionBodySettings& Source = *Scene.FindBody(Ships[From]);
            FCollisionIgnore Ignore;
            Ignore.UserData.Add(Source.UserData);
            for (int32 To = 0; To < ShipCount; ++To)
            {
                if (To != From && Scene.LineTraceSingle(Hit, Source.Transform.Translation,
                                                        Scene.FindBody(Ships[To])->Transform.Translation,
                                                        AllObjects, Ignore))
                {
                    Visible += Hit.Body == Ships[To] ? 1 : 0;
                }
            }
        }
        Scene.GetOverlappingPairs(Pairs);
        benchmark::DoNotOptimize(Pairs.data());
    }
    State.counters["seen ratio"] =
        benchmark::Counter(static_cast<double>(Visible) /
                           (static_cast<double>(State.iterations()) * ShipCount * (ShipCount - 1)));
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

void BM_FindFreeSpot(benchmark::State& State)
{
    static FBelt Belt(false);
    const FCollisionShape Ship = FCollisionShape::MakeBox({400.f, 300.f, 150.f});
    int32 Next = 0;
    int64 Found = 0;
    FVector Spot;
    for (auto _ : State)
    {
        const FVector Where = Belt.ChordRays[Next].Start;
        Next = (Next + 1) % Belt.ChordRays.Num();
        Found += Belt.Scene.FindFreeSpot(Ship, Where, FQuat::Identity, AllObjects, {}, Spot) ? 1 : 0;
        benchmark::DoNotOptimize(Spot);
    }
    State.counters["found ratio"] = benchmark::Counter(static_cast<double>(Found) / State.iterations());
}
BENCHMARK(BM_FindFreeSpot);
} // namespace
