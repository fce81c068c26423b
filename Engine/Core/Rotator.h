#pragma once
// FRotator: an orientation as pitch, yaw and roll in degrees.
//   yaw   turns about the up axis, from X toward Y;
//   pitch raises the forward axis from X toward Z;
//   roll  turns about the forward axis, lowering the right axis (Y) toward -Z.
// Applied to a vector in the order roll, pitch, yaw.

#include "Core/Vector.h"

struct FQuat;

struct FRotator
{
    float Pitch = 0.f;
    float Yaw = 0.f;
    float Roll = 0.f;

    constexpr FRotator() = default;
    constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}

    static const FRotator ZeroRotator;

    constexpr FRotator operator+(const FRotator& R) const
    {
        return {Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll};
    }
    constexpr FRotator operator*(float Scale) const { return {Pitch * Scale, Yaw * Scale, Roll * Scale}; }
    constexpr bool operator==(const FRotator& R) const
    {
        return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll;
    }

    bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const;

    // Each axis brought into (-180, 180].
    FRotator GetNormalized() const;

    FQuat Quaternion() const;
    // The forward axis (X) of this orientation: the direction it points along.
    FVector Vector() const;

    FString ToString() const;
};

inline constexpr FRotator FRotator::ZeroRotator{0.f, 0.f, 0.f};
