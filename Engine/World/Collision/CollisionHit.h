#pragma once
// FCollisionHit: one body met by a line trace.

#include "Core/Vector.h"
#include "World/Collision/CollisionBodyId.h"

struct FCollisionHit
{
    bool bBlockingHit = false;
    // Where the ray enters the body; the start of the ray when it starts inside the body.
    FVector Location = FVector::ZeroVector;
    // The body's surface normal there, pointing out of the body; against the ray when it starts inside.
    FVector ImpactNormal = FVector::ZeroVector;
    // From the start of the ray to Location, and that distance as a fraction of the ray's length.
    float Distance = 0.f;
    float Time = 1.f;
    FCollisionBodyId Body;
    void* UserData = nullptr;
};
