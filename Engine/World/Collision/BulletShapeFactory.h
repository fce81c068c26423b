#pragma once
// Conversions between the scene's records and Bullet's, used inside the collision scene only. Inputs are
// checked here so that nothing non-finite or out of range ever reaches Bullet.

#include "Core/Transform.h"
#include "World/Collision/CollisionShape.h"

#include <btBulletCollisionCommon.h>

#include <memory>

struct FBulletShapeFactory
{
    // Finite, with every coordinate's magnitude at most MaxMagnitude.
    static bool IsUsableVector(const FVector& V, float MaxMagnitude);
    // The rotation normalised; false when it is not finite or has no usable length.
    static bool NormalizeRotation(const FQuat& Rotation, FQuat& OutRotation);
    // The shape under Scale3D, when both are usable and the result stays within MaxMagnitude.
    static bool ScaleShape(const FCollisionShape& Shape, const FVector& Scale3D, float MaxMagnitude,
                           FCollisionShape& OutShape);

    // A Bullet shape for an already scaled, valid shape; a zero-size shape becomes a point.
    static std::unique_ptr<btCollisionShape> MakeShape(const FCollisionShape& ScaledShape);

    static btVector3 ToBullet(const FVector& V) { return {V.X, V.Y, V.Z}; }
    static btTransform ToBullet(const FQuat& Rotation, const FVector& Location)
    {
        return btTransform(btQuaternion(Rotation.X, Rotation.Y, Rotation.Z, Rotation.W), ToBullet(Location));
    }
};
