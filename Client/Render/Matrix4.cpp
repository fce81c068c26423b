/*
 * Builds and combines the matrices that place meshes. Points are columns, multiplied on the right,
 * so in A * B the transform B acts first.
 */
#include "Client/Render/Matrix4.h"

FMatrix4 FMatrix4::Identity()
{
    FMatrix4 Result;
    for (int Index = 0; Index < 4; ++Index)
    {
        Result.At(Index, Index) = 1.f;
    }
    return Result;
}

FMatrix4 FMatrix4::Placement(const FVector& Location, const FQuat& Rotation, const FVector& Scale)
{
    // Each column is where a local unit axis ends up, so scaling the axes first keeps the scale in
    // the mesh's own frame. With no rotation, a scale of 2 and a location of X = 10, the point X =
    // 1 lands at 12.
    const FVector Axes[3] = {Rotation.GetForwardVector() * Scale.X, Rotation.GetRightVector() * Scale.Y,
                             Rotation.GetUpVector() * Scale.Z};
    FMatrix4 Result;
    for (int Column = 0; Column < 3; ++Column)
    {
        Result.At(0, Column) = Axes[Column].X;
        Result.At(1, Column) = Axes[Column].Y;
        Result.At(2, Column) = Axes[Column].Z;
    }
    Result.At(0, 3) = Location.X;
    Result.At(1, 3) = Location.Y;
    Result.At(2, 3) = Location.Z;
    Result.At(3, 3) = 1.f;
    return Result;
}

FMatrix4 FMatrix4::operator*(const FMatrix4& Other) const
{
    FMatrix4 Result;
    for (int Row = 0; Row < 4; ++Row)
    {
        for (int Column = 0; Column < 4; ++Column)
        {
            float Sum = 0.f;
            for (int Inner = 0; Inner < 4; ++Inner)
            {
                Sum += At(Row, Inner) * Other.At(Inner, Column);
            }
            Result.At(Row, Column) = Sum;
        }
    }
    return Result;
}

void FMatrix4::TransformPoint(const FVector& Point, float Out[4]) const
{
    for (int Row = 0; Row < 4; ++Row)
    {
        // The missing factor on the last term is the point's W, which is 1.
        Out[Row] = At(Row, 0) * Point.X + At(Row, 1) * Point.Y + At(Row, 2) * Point.Z + At(Row, 3);
    }
}
