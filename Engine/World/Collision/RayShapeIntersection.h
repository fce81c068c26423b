#pragma once
// Where a ray first meets a solid simple shape, computed exactly (in double precision, so that rays far
// from the origin keep their accuracy). Used by the collision scene for each body the broadphase finds
// along a trace.

#include "Core/Transform.h"
#include "World/Collision/CollisionShape.h"

struct FRayShapeHit
{
    // Distance along the ray to the first point of the shape; 0 when the ray starts inside it.
    double Distance = 0.0;
    // Outward surface normal there, in world space; against the ray when it starts inside.
    FVector Normal = FVector::ZeroVector;
};

struct FRayShapeIntersection
{
    // The ray from Start along the unit vector Direction, up to Length. ScaledShape is placed by Rotation
    // (normalised) and Location. False when the ray misses, or meets the shape only beyond Length.
    // Zero-size shapes are never met.
    static bool Intersect(const FVector& Start, const FVector& Direction, double Length,
                          const FCollisionShape& ScaledShape, const FQuat& Rotation, const FVector& Location,
                          FRayShapeHit& OutHit);
};
