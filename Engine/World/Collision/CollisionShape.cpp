/*
 * Makes simple collision shapes, tests their sizes, and derives scaled copies and bounding radii.
 * The queries switch on the shape type and read just the sizes that type uses; a size that a Make
 * function does not set keeps its zero default. Construction accepts whatever it is given, so
 * IsValidShape is the separate step that tells whether the sizes are usable.
 */
#include "World/Collision/CollisionShape.h"

#include <cmath>

namespace
{
bool IsFiniteNonNegative(float Value)
{
    // Infinity would pass the comparison alone, so the finite test is needed as well.
    return std::isfinite(Value) && Value >= 0.f;
}

FVector AbsoluteScale(const FVector& Scale3D)
{
    // With the sign of a mirroring scale kept, scaled sizes would turn negative and fail
    // IsValidShape.
    return {std::fabs(Scale3D.X), std::fabs(Scale3D.Y), std::fabs(Scale3D.Z)};
}
} // namespace

FCollisionShape FCollisionShape::MakeBox(const FVector& HalfExtent)
{
    FCollisionShape Shape;
    Shape.ShapeType = ECollisionShape::Box;
    Shape.HalfExtent = HalfExtent;
    return Shape;
}

FCollisionShape FCollisionShape::MakeSphere(float Radius)
{
    FCollisionShape Shape;
    Shape.ShapeType = ECollisionShape::Sphere;
    Shape.Radius = Radius;
    return Shape;
}

FCollisionShape FCollisionShape::MakeCapsule(float Radius, float HalfHeight)
{
    FCollisionShape Shape;
    Shape.ShapeType = ECollisionShape::Capsule;
    Shape.Radius = Radius;
    Shape.HalfHeight = HalfHeight;
    return Shape;
}

bool FCollisionShape::IsNearlyZero() const
{
    switch (ShapeType)
    {
    case ECollisionShape::Box:
        return HalfExtent.IsNearlyZero();
    case ECollisionShape::Sphere:
        return FMath::IsNearlyZero(Radius, KINDA_SMALL_NUMBER);
    case ECollisionShape::Capsule:
        return FMath::IsNearlyZero(Radius, KINDA_SMALL_NUMBER) &&
               FMath::IsNearlyZero(HalfHeight, KINDA_SMALL_NUMBER);
    case ECollisionShape::Line:
        break;
    }
    return true;
}

bool FCollisionShape::IsValidShape() const
{
    switch (ShapeType)
    {
    case ECollisionShape::Box:
        return IsFiniteNonNegative(HalfExtent.X) && IsFiniteNonNegative(HalfExtent.Y) &&
               IsFiniteNonNegative(HalfExtent.Z);
    case ECollisionShape::Sphere:
        return IsFiniteNonNegative(Radius);
    case ECollisionShape::Capsule:
        // Equality is allowed: the capsule is then a sphere. A smaller half height would give the
        // segment between the cap centres a negative length.
        return IsFiniteNonNegative(Radius) && IsFiniteNonNegative(HalfHeight) && HalfHeight >= Radius;
    case ECollisionShape::Line:
        return true;
    }
    return false;
}

FCollisionShape FCollisionShape::GetScaled(const FVector& Scale3D) const
{
    const FVector Scale = AbsoluteScale(Scale3D);
    FCollisionShape Scaled = *this;
    switch (ShapeType)
    {
    case ECollisionShape::Box:
        Scaled.HalfExtent = HalfExtent * Scale;
        break;
    case ECollisionShape::Sphere:
        // The result stays a sphere that covers the stretched form: scale (1, 3, 2) turns radius
        // 10 into 30.
        Scaled.Radius = Radius * FMath::Max(Scale.X, FMath::Max(Scale.Y, Scale.Z));
        break;
    case ECollisionShape::Capsule:
        // With radius 10, half height 30 and scale (2, 1, 0.5), the radius becomes 20 and the half
        // height 15, which is then raised to 20.
        Scaled.Radius = Radius * FMath::Max(Scale.X, Scale.Y);
        // A capsule squashed along Z below its widened radius stays a sphere of that radius.
        Scaled.HalfHeight = FMath::Max(HalfHeight * Scale.Z, Scaled.Radius);
        break;
    case ECollisionShape::Line:
        break;
    }
    return Scaled;
}

float FCollisionShape::GetBoundingRadius() const
{
    switch (ShapeType)
    {
    case ECollisionShape::Box:
        return HalfExtent.Size();
    case ECollisionShape::Sphere:
        return Radius;
    case ECollisionShape::Capsule:
        return FMath::Max(HalfHeight, Radius);
    case ECollisionShape::Line:
        break;
    }
    return 0.f;
}
