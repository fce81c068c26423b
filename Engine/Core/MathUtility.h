/*
 * Forwards numeric helpers to the standard library, and converts and wraps angles held in degrees.
 * The trigonometric functions work in radians, so callers put DegreesToRadians or RadiansToDegrees
 * around them.
 */
#pragma once
// FMath: the small numeric helpers the engine's math records and the game use.

#include "Core/Types.h"

#include <algorithm>
#include <cmath>

inline constexpr float PI = 3.1415926535897932f;
inline constexpr float SMALL_NUMBER = 1.e-8f;
inline constexpr float KINDA_SMALL_NUMBER = 1.e-4f;

struct FMath
{
    template <typename T> static constexpr T Clamp(T Value, T Low, T High)
    {
        // Low must not exceed High: std::clamp is undefined otherwise.
        return std::clamp(Value, Low, High);
    }
    template <typename T> static constexpr T Min(T A, T B) { return std::min(A, B); }
    template <typename T> static constexpr T Max(T A, T B) { return std::max(A, B); }
    template <typename T> static constexpr T Abs(T Value) { return Value < T(0) ? -Value : Value; }
    template <typename T> static constexpr T Square(T Value) { return Value * Value; }
    template <typename T, typename U> static constexpr T Lerp(const T& A, const T& B, U Alpha)
    {
        // Alpha is not clamped, so values outside 0 to 1 extrapolate. With an integer T the cast
        // truncates: Lerp(0, 5, 0.5f) gives 2.
        return static_cast<T>(A + (B - A) * Alpha);
    }

    static float Sqrt(float Value) { return std::sqrt(Value); }
    static float Sin(float Value) { return std::sin(Value); }
    static float Cos(float Value) { return std::cos(Value); }
    static float Atan2(float Y, float X) { return std::atan2(Y, X); }

    static constexpr float DegreesToRadians(float Degrees) { return Degrees * (PI / 180.f); }
    static constexpr float RadiansToDegrees(float Radians) { return Radians * (180.f / PI); }

    static bool IsNearlyZero(float Value, float Tolerance = SMALL_NUMBER) { return Abs(Value) <= Tolerance; }

    // An angle in degrees brought into (-180, 180].
    static float NormalizeAxis(float Degrees)
    {
        // Most angles are in range already (fmod would return them unchanged): skip the division.
        if (Degrees > -180.f && Degrees <= 180.f)
        {
            return Degrees;
        }
        // fmod keeps the sign of Degrees, so the remainder lies in (-360, 360) and a single turn
        // is enough to bring it into range: 190 becomes -170, and 540 leaves 180.
        float Angle = std::fmod(Degrees, 360.f);
        // The lower bound is excluded, so -180 becomes 180.
        if (Angle <= -180.f)
        {
            Angle += 360.f;
        }
        else if (Angle > 180.f)
        {
            Angle -= 360.f;
        }
        return Angle;
    }
};
