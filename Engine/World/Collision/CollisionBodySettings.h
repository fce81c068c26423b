#pragma once
// FCollisionBodySettings: what the collision scene keeps of one body.

#include "Core/Transform.h"
#include "World/Collision/CollisionChannel.h"
#include "World/Collision/CollisionShape.h"

struct FCollisionBodySettings
{
    // The shape in the body's local frame; Transform's scale is applied to it.
    FCollisionShape Shape;
    FTransform Transform;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    // Opaque to the scene: handed back in hits and overlap pairs, and matched by ignore lists.
    void* UserData = nullptr;
    // Queries (traces, overlap tests, overlap pairs) see the body only when this is on.
    bool bQueryEnabled = true;
    // The body takes part in the overlap pairs (both bodies of a pair must have it).
    bool bGenerateOverlaps = false;
    // Bodies of one group (the components of one actor, say) never pair with each other; none when null.
    const void* PairGroup = nullptr;
};
