#pragma once
// FTransform: scale, then rotation, then translation.

#include "Core/Quat.h"

struct FTransform
{
    FQuat Rotation = FQuat::Identity;
    FVector Translation = FVector::ZeroVector;
    FVector Scale3D = FVector::OneVector;

    FTransform() = default;
    FTransform(const FQuat& InRotation, const FVector& InTranslation,
               const FVector& InScale = FVector::OneVector)
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale)
    {
    }
    FTransform(const FRotator& InRotation, const FVector& InTranslation,
               const FVector& InScale = FVector::OneVector)
        : Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale)
    {
    }
    explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}

    static const FTransform Identity;

    FVector GetLocation() const { return Translation; }
    FQuat GetRotation() const { return Rotation; }
    FRotator Rotator() const { return Rotation.Rotator(); }
    FVector GetScale3D() const { return Scale3D; }

    FVector TransformPosition(const FVector& V) const
    {
        return Rotation.RotateVector(V * Scale3D) + Translation;
    }
    FVector InverseTransformPosition(const FVector& V) const;

    // (A * B) applies A first, then B: a child's relative transform times its parent's world transform
    // gives the child's world transform.
    FTransform operator*(const FTransform& Parent) const;
    // This transform expressed relative to Parent: the X with X * Parent == *this.
    FTransform GetRelativeTransform(const FTransform& Parent) const;

    bool Equals(const FTransform& T, float Tolerance = KINDA_SMALL_NUMBER) const;
    // Exactly the same components.
    bool operator==(const FTransform& T) const
    {
        return Rotation == T.Rotation && Translation == T.Translation && Scale3D == T.Scale3D;
    }
    FString ToString() const;
};

inline const FTransform FTransform::Identity{};
