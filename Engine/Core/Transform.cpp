/*
 * Composes, inverts, compares and prints transforms. Composition and its inverse lean on the
 * position functions, so the order scale, rotation, translation is kept in one place.
 */
#include "Core/Transform.h"

namespace
{
FVector SafeReciprocal(const FVector& Scale)
{
    // An axis scaled to nearly zero gives 0 rather than a huge or infinite factor: 2 gives 0.5, 0
    // gives 0.
    auto Reciprocal = [](float Value) { return FMath::Abs(Value) <= SMALL_NUMBER ? 0.f : 1.f / Value; };
    return {Reciprocal(Scale.X), Reciprocal(Scale.Y), Reciprocal(Scale.Z)};
}
} // namespace

FVector FTransform::InverseTransformPosition(const FVector& V) const
{
    // Undoes TransformPosition in reverse order. With no rotation, scale 2 and translation X=10,
    // X=1 maps to 12, and back: (12 - 10) * 0.5 = 1.
    return Rotation.UnrotateVector(V - Translation) * SafeReciprocal(Scale3D);
}

FTransform FTransform::operator*(const FTransform& Parent) const
{
    FTransform Result;
    // The parent's rotation stands on the left because it applies last; normalising stops rounding
    // error from building up over long chains.
    Result.Rotation = (Parent.Rotation * Rotation).GetNormalized();
    Result.Scale3D = Scale3D * Parent.Scale3D;
    Result.Translation = Parent.TransformPosition(Translation);
    return Result;
}

FTransform FTransform::GetRelativeTransform(const FTransform& Parent) const
{
    FTransform Result;
    Result.Rotation = (Parent.Rotation.Inverse() * Rotation).GetNormalized();
    Result.Scale3D = Scale3D * SafeReciprocal(Parent.Scale3D);
    Result.Translation = Parent.InverseTransformPosition(Translation);
    return Result;
}

bool FTransform::Equals(const FTransform& T, float Tolerance) const
{
    return Rotation.Equals(T.Rotation, Tolerance) && Translation.Equals(T.Translation, Tolerance) &&
           Scale3D.Equals(T.Scale3D, Tolerance);
}

FString FTransform::ToString() const
{
    return FString::Printf("Rotation(%s) Translation(%s) Scale(%s)", Rotator().ToString(),
                           Translation.ToString(), Scale3D.ToString());
}
