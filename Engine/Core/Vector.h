#pragma once
// FVector: a point or direction in world units. X points forward, Y right, Z up.

#include "Core/MathUtility.h"
#include "Core/String.h"

// A forward declaration is enough to declare functions returning FRotator; the source file that
// defines them includes the full type.
struct FRotator;

struct FVector
{
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;

    constexpr FVector() = default;
    constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
    // Explicit, so a lone float never turns silently into a vector with three equal components.
    explicit constexpr FVector(float Value) : X(Value), Y(Value), Z(Value) {}

    // The type is still incomplete here, so these constants can only be declared; their values
    // follow the struct.
    static const FVector ZeroVector;
    static const FVector OneVector;
    static const FVector ForwardVector;
    static const FVector RightVector;
    static const FVector UpVector;

    constexpr FVector operator+(const FVector& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
    constexpr FVector operator-(const FVector& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
    constexpr FVector operator*(const FVector& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
    constexpr FVector operator*(float Scale) const { return {X * Scale, Y * Scale, Z * Scale}; }
    constexpr FVector operator/(float Scale) const { return {X / Scale, Y / Scale, Z / Scale}; }
    constexpr FVector operator-() const { return {-X, -Y, -Z}; }
    FVector& operator+=(const FVector& V) { return *this = *this + V; }
    constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
    constexpr bool operator!=(const FVector& V) const { return !(*this == V); }

    // Dot product.
    constexpr float operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
    // Cross product.
    constexpr FVector operator^(const FVector& V) const
    {
        return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X};
    }

    constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z; }
    float Size() const { return FMath::Sqrt(SizeSquared()); }
    static float Dist(const FVector& A, const FVector& B) { return (A - B).Size(); }
    static constexpr float DistSquared(const FVector& A, const FVector& B) { return (A - B).SizeSquared(); }

    bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
    {
        // Tests each axis rather than the length, so a vector with all three components at
        // Tolerance still passes.
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
    }
    bool IsZero() const { return X == 0.f && Y == 0.f && Z == 0.f; }
    bool Equals(const FVector& V, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance &&
               FMath::Abs(Z - V.Z) <= Tolerance;
    }

    // The unit vector in this direction, or the zero vector when the length is too small to divide by.
    FVector GetSafeNormal(float Tolerance = SMALL_NUMBER) const
    {
        const float SquareSum = SizeSquared();
        // Tolerance is held against the squared length: with 0.01, a vector of length 0.05 squares
        // to 0.0025 and gives zero, while length 0.2 squares to 0.04 and is normalised.
        if (SquareSum <= Tolerance)
        {
            return ZeroVector;
        }
        return *this * (1.f / FMath::Sqrt(SquareSum));
    }

    // The rotator that points forward along this direction: yaw = atan2(Y, X),
    // pitch = atan2(Z, sqrt(X² + Y²)), roll 0. The zero vector gives the zero rotator.
    FRotator Rotation() const;

    FString ToString() const;
};

// Being inline lets each source file include these definitions without a duplicate symbol; being
// constexpr makes them ready before any run-time initialisation.
inline constexpr FVector FVector::ZeroVector{0.f, 0.f, 0.f};
inline constexpr FVector FVector::OneVector{1.f, 1.f, 1.f};
inline constexpr FVector FVector::ForwardVector{1.f, 0.f, 0.f};
inline constexpr FVector FVector::RightVector{0.f, 1.f, 0.f};
inline constexpr FVector FVector::UpVector{0.f, 0.f, 1.f};
