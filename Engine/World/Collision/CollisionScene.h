#pragma once
// FCollisionScene: the bodies of one world and the queries the game makes on them (no dynamics: bodies
// move only when told to). Every body is kept in one of two bounds trees that the queries walk: bodies
// that moved lately in a dynamic tree whose leaves reach ahead of their motion, bodies at rest in a
// balanced tree of our own built over them at once (FStillBoundsTree). A trace meets each body the trees
// find at the point computed exactly for its sphere, box or capsule (FRayShapeIntersection); the
// overlap pass decides its pairs of boxes and spheres exactly (FShapePenetration). Bullet holds no body:
// it lends its contact tests for shape overlap tests and for the pairs of other shapes, and its bounds
// volumes and dynamic tree as plain containers.
//
// The scene knows nothing of actors: each body carries an opaque user pointer that hits and overlap
// pairs hand back and that ignore lists match. Results never depend on pointer values or on hash order:
// hits are ordered by distance then by body id, overlap pairs by body ids.
//
// Bad input never reaches Bullet: a non-finite or out-of-range location, rotation, scale or size makes a
// change refuse (false, the body stays as it was) and a query answer "no hit" / "not free".

#include "Core/Array.h"
#include "World/Collision/CollisionBodyId.h"
#include "World/Collision/CollisionBodySettings.h"
#include "World/Collision/CollisionHit.h"
#include "World/Collision/CollisionIgnore.h"
#include "World/Collision/CollisionObjectQueryParams.h"
#include "World/Collision/CollisionOverlapPair.h"

#include <memory>

class FCollisionScene
{
public:
    FCollisionScene();
    FCollisionScene(const FCollisionScene&) = delete;
    FCollisionScene& operator=(const FCollisionScene&) = delete;
    ~FCollisionScene();

    // Coordinates and sizes beyond this magnitude are refused: far past any map, and small enough that
    // Bullet's bounds arithmetic cannot overflow.
    static constexpr float MaxCoordinate = 1.0e15f;

    // Adds a body; an invalid id when the settings are refused (bad shape, transform or object type).
    FCollisionBodyId AddBody(const FCollisionBodySettings& Settings);
    // False when there is no such body.
    bool RemoveBody(FCollisionBodyId Body);

    // Each change answers false, and leaves the body as it was, when the body does not exist or the input
    // is refused.
    bool SetBodyTransform(FCollisionBodyId Body, const FTransform& Transform);
    bool SetBodyShape(FCollisionBodyId Body, const FCollisionShape& Shape);
    bool SetBodyObjectType(FCollisionBodyId Body, ECollisionChannel ObjectType);
    bool SetBodyQueryEnabled(FCollisionBodyId Body, bool bQueryEnabled);
    bool SetBodyGeneratesOverlaps(FCollisionBodyId Body, bool bGenerateOverlaps);
    bool SetBodyUserData(FCollisionBodyId Body, void* UserData);

    // The body's settings as last accepted (rotation normalised); null when there is no such body. The
    // pointer holds until the body is removed.
    const FCollisionBodySettings* FindBody(FCollisionBodyId Body) const;
    int32 GetNumBodies() const;

    // The nearest query-enabled body of the object types met by the segment Start -> End, not ignored.
    // A ray that starts inside a body hits it at distance 0. False (and OutHit reset) when nothing is hit,
    // for a zero-length ray and for bad input.
    bool LineTraceSingle(FCollisionHit& OutHit, const FVector& Start, const FVector& End,
                         const FCollisionObjectQueryParams& ObjectTypes,
                         const FCollisionIgnore& Ignore = {}) const;

    // Every such body met by the segment, once each (where the ray enters it), nearest first; ties by
    // body id. OutHits is replaced; true when it is not empty.
    bool LineTraceMulti(TArray<FCollisionHit>& OutHits, const FVector& Start, const FVector& End,
                        const FCollisionObjectQueryParams& ObjectTypes,
                        const FCollisionIgnore& Ignore = {}) const;

    // Whether Shape, placed at Location with Rotation, overlaps (penetrates) any query-enabled body of
    // the object types that is not ignored. Surfaces that only touch do not overlap. False for bad input.
    bool OverlapAnyTest(const FCollisionShape& Shape, const FVector& Location, const FQuat& Rotation,
                        const FCollisionObjectQueryParams& ObjectTypes,
                        const FCollisionIgnore& Ignore = {}) const;

    // A spot near Location where Shape (with Rotation) overlaps nothing, as OverlapAnyTest sees it.
    // Location itself is tried first, then FreeSpotRings rings of FreeSpotDirections.Num() candidates at
    // k * step (k = 1, 2, ...; step = half the shape's bounding radius, at least 1) along a fixed list of
    // directions: the six axes, then the twelve edge diagonals, then the eight corner diagonals. The
    // first free candidate is written to OutLocation and the answer is true; false when none is free.
    bool FindFreeSpot(const FCollisionShape& Shape, const FVector& Location, const FQuat& Rotation,
                      const FCollisionObjectQueryParams& ObjectTypes, const FCollisionIgnore& Ignore,
                      FVector& OutLocation) const;

    static constexpr int32 FreeSpotRings = 8;
    // The unit directions of FindFreeSpot's candidates, in the order they are tried.
    static const TArray<FVector>& GetFreeSpotDirections();

    // The pairs of bodies that are query-enabled, generate overlaps and overlap each other now, ordered
    // by (A, B) ids. Computed afresh on each call: callers ask once per frame and compare with the last.
    // The call also counts as a frame for the bounds trees: bodies left unchanged for a few calls are moved
    // to the tree of bodies at rest, which keeps traces fast in a running world.
    void GetOverlappingPairs(TArray<FCollisionOverlapPair>& OutPairs);

private:
    struct FImpl;
    std::unique_ptr<FImpl> Impl;
};
