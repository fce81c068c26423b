#pragma once
// The arena map "/Game/Maps/Arena", played with the deathmatch game mode: a sphere of radius 51660
// around the world origin with its shield at 50000. It places, identically on every machine:
//
// - the 16 first-spawn starts PS_01 to PS_16 on a ring of radius 20000 in the horizontal plane, and 20
//   respawn starts RS_01 to RS_20 on an inner ring of radius 12000, alternately above and below it, all
//   facing the centre;
// - the asteroid belt's generator (spokes from 28000 outwards), two belt portions, four little spawners;
// - twelve distribution pods on two rings: five of oxygen, two of each weapon and one booster; each pod's
// collision mesh is a sphere around its marker, the size of its collectible;
// - two swaying projectors, a hangar and three pieces of scenery.
//
// The generators and the pods fill the arena on the server at begin-play.

#include "Core/Array.h"
#include "Core/String.h"
#include "Core/Vector.h"

class UWorld;

struct FArenaMap
{
    static constexpr const char* Name = "/Game/Maps/Arena";

    static void Build(UWorld& World);

    static constexpr int32 NumFirstSpawnStarts = 16;
    static constexpr int32 NumRespawnStarts = 20;
    static constexpr float FirstSpawnRadius = 20000.f;
    static constexpr float RespawnRadius = 12000.f;
    static constexpr float RespawnHeight = 6000.f;

    struct FPodPlace
    {
        FVector Location;
        int32 Type;
    };
    // Where the pods stand and what they hand out.
    static const TArray<FPodPlace>& GetPodPlaces();
};
