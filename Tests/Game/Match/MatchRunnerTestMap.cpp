/*
 * Builds two rings of player starts around the origin and registers the builder under the map's
 * URL, so that settings naming the URL can load it.
 */
#include "Game/Match/MatchRunnerTestMap.h"

#include "Core/MathUtility.h"
#include "Framework/PlayerStart.h"
#include "Runtime/MapRegistry.h"
#include "World/World.h"

const char* const MatchRunnerTestMap::Url = "/Test/Maps/MatchRunner";

namespace
{
void AddRing(UWorld& World, const char* TagFormat, float Radius)
{
    for (int32 Index = 0; Index < 16; ++Index)
    {
        // Index 4 is a quarter turn: the start lies at (0, Radius) with yaw 90 + 180 = 270,
        // looking back at the origin.
        const float Angle = 2.f * PI * static_cast<float>(Index) / 16.f;
        const FVector Location(Radius * FMath::Cos(Angle), Radius * FMath::Sin(Angle), 0.f);
        // Facing the centre.
        const FRotator Facing(0.f, FMath::RadiansToDegrees(Angle) + 180.f, 0.f);
        auto* Start = World.SpawnActor<APlayerStart>(APlayerStart::StaticClass(), Location, Facing);
        Start->PlayerStartTag = FName(FString::Printf(TagFormat, Index + 1));
    }
}

void BuildMatchRunnerTestMap(UWorld& World)
{
    AddRing(World, "PS_%02i", 6000.f);
    AddRing(World, "Respawn_%02i", 3000.f);
}
} // namespace

KAZ_REGISTER_MAP(MatchRunnerTestMap::Url, BuildMatchRunnerTestMap, "ADeathMatch_GameMode")
