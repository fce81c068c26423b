#include "Client/Render/ViewCamera.h"

FViewCamera::FViewCamera(const FScreenProjection& InProjection)
    : Projection(InProjection), ViewProjection(Build(InProjection, InProjection.ViewLocation)),
      RotationOnly(Build(InProjection, FVector::ZeroVector))
{
}

FMatrix4 FViewCamera::Build(const FScreenProjection& Projection, const FVector& Eye)
{
    // The projection puts a point at HalfWidth + (Right . d) / (Forward . d) * Scale pixels from the left
    // and HalfHeight - (Up . d) / (Forward . d) * Scale from the top; clip space says the same in units of
    // half the screen, with Forward . d as W.
    const float ScaleX = Projection.HalfWidth > 0.f ? Projection.Scale / Projection.HalfWidth : 0.f;
    const float ScaleY = Projection.HalfHeight > 0.f ? Projection.Scale / Projection.HalfHeight : 0.f;
    const float DepthA = (FarPlane + NearPlane) / (FarPlane - NearPlane);
    const float DepthB = -2.f * FarPlane * NearPlane / (FarPlane - NearPlane);
    const FVector Rows[3] = {Projection.Right * ScaleX, Projection.Up * ScaleY, Projection.Forward * DepthA};
    FMatrix4 Result;
    for (int Row = 0; Row < 3; ++Row)
    {
        Result.At(Row, 0) = Rows[Row].X;
        Result.At(Row, 1) = Rows[Row].Y;
        Result.At(Row, 2) = Rows[Row].Z;
        Result.At(Row, 3) = -(Rows[Row] | Eye);
    }
    Result.At(2, 3) += DepthB;
    Result.At(3, 0) = Projection.Forward.X;
    Result.At(3, 1) = Projection.Forward.Y;
    Result.At(3, 2) = Projection.Forward.Z;
    Result.At(3, 3) = -(Projection.Forward | Eye);
    return Result;
}

bool FViewCamera::ToPixel(const FVector& WorldLocation, float& OutX, float& OutY) const
{
    float Clip[4];
    ViewProjection.TransformPoint(WorldLocation, Clip);
    if (!(Clip[3] > 0.f))
    {
        return false;
    }
    OutX = (Clip[0] / Clip[3] + 1.f) * Projection.HalfWidth;
    OutY = (1.f - Clip[1] / Clip[3]) * Projection.HalfHeight;
    return true;
}
