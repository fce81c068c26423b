#pragma once
// FVerticalTurn: a turn about the vertical axis by a fixed step, as the belt generators lay out their
// spokes. The step's sine and cosine are taken once, in single precision, and each Apply turns a vector
// by one more step, so repeated turns drift by the rounding of each one.

#include "Core/Vector.h"

struct FVerticalTurn
{
    float Sin = 0.f;
    float Cos = 1.f;

    // A step of Degrees, turned into radians as Degrees * PI * (1/180).
    static FVerticalTurn FromDegrees(float Degrees);

    // (X cos - Y sin, X sin + Y cos, Z).
    FVector Apply(const FVector& V) const
    {
        return FVector(V.X * Cos - V.Y * Sin, V.X * Sin + V.Y * Cos, V.Z);
    }
};
