#pragma once
// FQuat: a rotation as a unit quaternion (X, Y, Z imaginary parts, W real part).

#include "Core/Rotator.h"

struct FQuat
{
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;
    float W = 1.f;

    constexpr FQuat() = default;
    constexpr FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
    // Rotation by AngleRadians about Axis (a unit vector), counter-clockwise seen from the axis' tip in a
    // right-handed frame of the vector's coordinates.
    FQuat(const FVector& Axis, float AngleRadians);
    explicit FQuat(const FRotator& Rotator);

    static const FQuat Identity;

    // Composition: (A * B) rotates by B first, then by A. Inline, as the rotations below: every move,
    // projection and interpolation uses them.
    FQuat operator*(const FQuat& Q) const
    {
        return {W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
                W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z};
    }
    constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
    bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const;

    FQuat Inverse() const { return {-X, -Y, -Z, W}; }
    float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
    void Normalize();
    FQuat GetNormalized() const;

    FVector RotateVector(const FVector& V) const
    {
        // v' = v + 2w (q × v) + 2 q × (q × v), with q the vector part.
        const FVector Q(X, Y, Z);
        const FVector T = (Q ^ V) * 2.f;
        return V + T * W + (Q ^ T);
    }
    FVector UnrotateVector(const FVector& V) const { return Inverse().RotateVector(V); }

    FVector GetForwardVector() const { return RotateVector(FVector::ForwardVector); }
    FVector GetRightVector() const { return RotateVector(FVector::RightVector); }
    FVector GetUpVector() const { return RotateVector(FVector::UpVector); }

    // The orientation as a rotator, each axis in (-180, 180].
    FRotator Rotator() const;

    // Spherical interpolation along the shorter arc, normalised result.
    static FQuat Slerp(const FQuat& A, const FQuat& B, float Alpha);
};

inline constexpr FQuat FQuat::Identity{0.f, 0.f, 0.f, 1.f};
