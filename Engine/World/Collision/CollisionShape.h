#pragma once
// FCollisionShape: the simple shapes of collision bodies and shape queries, in the body's local frame
// before its scale. A line is the zero-size shape (what a sweep of nothing traces).

#include "Core/Vector.h"

enum class ECollisionShape : uint8
{
    Line,
    Box,
    Sphere,
    Capsule,
};

struct FCollisionShape
{
    ECollisionShape ShapeType = ECollisionShape::Line;
    // Box: half of the size along each local axis.
    FVector HalfExtent = FVector::ZeroVector;
    // Sphere and capsule radius.
    float Radius = 0.f;
    // Capsule: from the centre to the tip of a cap along local Z, caps included (never below Radius).
    float HalfHeight = 0.f;

    static FCollisionShape MakeBox(const FVector& HalfExtent);
    static FCollisionShape MakeSphere(float Radius);
    static FCollisionShape MakeCapsule(float Radius, float HalfHeight);

    bool IsLine() const { return ShapeType == ECollisionShape::Line; }
    bool IsBox() const { return ShapeType == ECollisionShape::Box; }
    bool IsSphere() const { return ShapeType == ECollisionShape::Sphere; }

    // True for a line and for shapes whose every size is (nearly) zero: they sweep as a line.
    bool IsNearlyZero() const;
    // Finite, non-negative sizes that the scene can build (a capsule's half height at least its radius).
    bool IsValidShape() const;

    // The shape under a body's 3D scale (signs ignored): a box scales per axis, a sphere by the largest
    // axis, a capsule's radius by the larger of X and Y and its half height by Z.
    FCollisionShape GetScaled(const FVector& Scale3D) const;

    // Radius of the smallest sphere around the centre that holds the shape.
    float GetBoundingRadius() const;

    bool operator==(const FCollisionShape&) const = default;
};
