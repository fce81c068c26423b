#pragma once
// FMatrix4: a 4 x 4 float matrix in the column-major order OpenGL reads (element (Row, Column) at
// Column * 4 + Row), for the camera and the instances' placements.

#include "Core/Quat.h"
#include "Core/Vector.h"

#include <array>

struct FMatrix4
{
    std::array<float, 16> M{};

    float& At(int Row, int Column) { return M[Column * 4 + Row]; }
    float At(int Row, int Column) const { return M[Column * 4 + Row]; }

    static FMatrix4 Identity();
    // Scales along the rotation's local axes, rotates, then moves to Location.
    static FMatrix4 Placement(const FVector& Location, const FQuat& Rotation, const FVector& Scale);

    FMatrix4 operator*(const FMatrix4& Other) const;
    // The point (X, Y, Z, 1) through the matrix, before the division by W.
    void TransformPoint(const FVector& Point, float Out[4]) const;
};
