/*
 * Compares and wraps angles axis by axis through FMath, and leaves the conversion to a quaternion
 * to FQuat's constructor.
 */
#include "Core/Rotator.h"

#include "Core/Quat.h"

bool FRotator::Equals(const FRotator& R, float Tolerance) const
{
    // Wrapping the difference makes 179 and -179 lie 2 degrees apart: 358 wraps to -2.
    return FMath::Abs(FMath::NormalizeAxis(Pitch - R.Pitch)) <= Tolerance &&
           FMath::Abs(FMath::NormalizeAxis(Yaw - R.Yaw)) <= Tolerance &&
           FMath::Abs(FMath::NormalizeAxis(Roll - R.Roll)) <= Tolerance;
}

FRotator FRotator::GetNormalized() const
{
    return {FMath::NormalizeAxis(Pitch), FMath::NormalizeAxis(Yaw), FMath::NormalizeAxis(Roll)};
}

FQuat FRotator::Quaternion() const
{
    return FQuat(*this);
}

FVector FRotator::Vector() const
{
    const float PitchRadians = FMath::DegreesToRadians(Pitch);
    const float YawRadians = FMath::DegreesToRadians(Yaw);
    const float CosPitch = FMath::Cos(PitchRadians);
    // Roll is not read: turning about the forward axis leaves that axis in place.
    return {CosPitch * FMath::Cos(YawRadians), CosPitch * FMath::Sin(YawRadians), FMath::Sin(PitchRadians)};
}

FString FRotator::ToString() const
{
    return FString::Printf("P=%.3f Y=%.3f R=%.3f", Pitch, Yaw, Roll);
}
