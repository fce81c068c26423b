/*
 * Screens vectors, rotations and scaled shapes, then builds Bullet shapes from what passed. A
 * failed check returns false and leaves its output argument untouched. MakeShape tests no ranges
 * itself, so a shape has to go through ScaleShape first.
 */
#include "World/Collision/BulletShapeFactory.h"

#include <cmath>

bool FBulletShapeFactory::IsUsableVector(const FVector& V, float MaxMagnitude)
{
    const auto Usable = [MaxMagnitude](float Value)
    { return std::isfinite(Value) && std::fabs(Value) <= MaxMagnitude; };
    return Usable(V.X) && Usable(V.Y) && Usable(V.Z);
}

bool FBulletShapeFactory::NormalizeRotation(const FQuat& Rotation, FQuat& OutRotation)
{
    // Huge but finite components can overflow to infinity here, and such a rotation is refused as
    // well.
    const float SizeSquared = Rotation.SizeSquared();
    if (!std::isfinite(SizeSquared) || SizeSquared < KINDA_SMALL_NUMBER)
    {
        return false;
    }
    OutRotation = Rotation.GetNormalized();
    return true;
}

bool FBulletShapeFactory::ScaleShape(const FCollisionShape& Shape, const FVector& Scale3D, float MaxMagnitude,
                                     FCollisionShape& OutShape)
{
    if (!Shape.IsValidShape() || !IsUsableVector(Scale3D, MaxMagnitude))
    {
        return false;
    }
    const FCollisionShape Scaled = Shape.GetScaled(Scale3D);
    // Checked again after scaling, since a usable size times a usable scale can still exceed the
    // limit; the negated <= also refuses NaN.
    if (!Scaled.IsValidShape() || !IsUsableVector(Scaled.HalfExtent, MaxMagnitude) ||
        !(Scaled.Radius <= MaxMagnitude) || !(Scaled.HalfHeight <= MaxMagnitude))
    {
        return false;
    }
    OutShape = Scaled;
    return true;
}

std::unique_ptr<btCollisionShape> FBulletShapeFactory::MakeShape(const FCollisionShape& ScaledShape)
{
    // Comes before the switch so that a zero-size box or capsule also becomes a point.
    if (ScaledShape.IsNearlyZero())
    {
        return std::make_unique<btSphereShape>(btScalar(0));
    }
    switch (ScaledShape.ShapeType)
    {
    case ECollisionShape::Box:
        // Bullet shrinks its margin itself for thin boxes, so the box keeps its exact size.
        return std::make_unique<btBoxShape>(ToBullet(ScaledShape.HalfExtent));
    case ECollisionShape::Sphere:
        return std::make_unique<btSphereShape>(ScaledShape.Radius);
    // Radius 22 and half height 44 give 2 * (44 - 22) = 44 between the centres.
    case ECollisionShape::Capsule:
        // Bullet measures a capsule by the distance between its caps' centres.
        return std::make_unique<btCapsuleShapeZ>(ScaledShape.Radius,
                                                 2.f * (ScaledShape.HalfHeight - ScaledShape.Radius));
    case ECollisionShape::Line:
        break;
    }
    return std::make_unique<btSphereShape>(btScalar(0));
}
