/*
 * Converts a direction to yaw and pitch angles, and prints vectors.
 */
#include "Core/Vector.h"

#include "Core/Rotator.h"

FRotator FVector::Rotation() const
{
    const float YawDegrees = FMath::RadiansToDegrees(FMath::Atan2(Y, X));
    // The root is never negative, so pitch stays within [-90, 90].
    const float PitchDegrees = FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)));
    return FRotator(PitchDegrees, YawDegrees, 0.f);
}

FString FVector::ToString() const
{
    return FString::Printf("X=%.3f Y=%.3f Z=%.3f", X, Y, Z);
}
