#pragma once
// FLaserAim: where a shot leaves its ship and where it heads. The muzzle sits _Offset units along the
// firing transform's right axis; the shot turns towards the first thing met by the aim ray, which runs
// AimLength ahead from AimHeight above the firing point, passing over the shooter's own ship and over
// pawns without a player. Every machine aims each shot in its own world.

#include "Core/Transform.h"
#include "Core/Types.h"

class UWorld;

struct FLaserAim
{
    static constexpr float AimHeight = 200.f;
    static constexpr float AimLength = 50000.f;

    // The muzzle's transform, unit scale. Without a world the shot aims at the end of the ray.
    static FTransform GetMuzzleTransform(float Offset, const FTransform& SpawnTransform, UWorld* World,
                                         int32 OwnerId);
};
