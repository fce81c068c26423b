/*
 * Does per-axis float arithmetic and comparison on a pair of coordinates; distance and length both
 * build on the squared length, so comparing squared values avoids the square root that Size takes.
 */
#pragma once
// FVector2D: a point on the screen or a 2D size, in pixels.

#include "Core/MathUtility.h"
#include "Core/String.h"

struct FVector2D
{
    float X = 0.f;
    float Y = 0.f;

    constexpr FVector2D() = default;
    constexpr FVector2D(float InX, float InY) : X(InX), Y(InY) {}

    static const FVector2D ZeroVector;

    constexpr FVector2D operator-(const FVector2D& V) const { return {X - V.X, Y - V.Y}; }
    constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }

    constexpr float SizeSquared() const { return X * X + Y * Y; }
    float Size() const { return FMath::Sqrt(SizeSquared()); }
    static constexpr float DistSquared(const FVector2D& A, const FVector2D& B)
    {
        return (A - B).SizeSquared();
    }
    // Tests each axis separately, so the accepted area is a square: with Tolerance 1, (0,0) and
    // (1,1) match though they lie about 1.41 apart.
    bool Equals(const FVector2D& V, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
    }

    FString ToString() const { return FString::Printf("X=%.3f Y=%.3f", X, Y); }
};

inline constexpr FVector2D FVector2D::ZeroVector{0.f, 0.f};
