#pragma once
// FViewCamera: the camera the renderer draws with, made from a player's screen projection
// (APlayerController::GetScreenProjection at the window's size). A world location that the projection
// puts at pixel (X, Y) is drawn at that very pixel, so the HUD's boxes frame what is drawn.
//
// The world is X ahead, Y right, Z up; OpenGL's eye space is X right, Y up, looking down -Z.

#include "Client/Render/Matrix4.h"
#include "Framework/ScreenProjection.h"

class FViewCamera
{
public:
    // Depth range of what is drawn, in world units: the arena is about 52,000 units in radius, and the
    // stars sit farther out still.
    static constexpr float NearPlane = 20.f;
    static constexpr float FarPlane = 400000.f;

    explicit FViewCamera(const FScreenProjection& InProjection);

    const FScreenProjection& GetProjection() const { return Projection; }
    // World to clip space.
    const FMatrix4& GetViewProjection() const { return ViewProjection; }
    // The same camera at the world's origin (for what travels with the camera, like the stars).
    const FMatrix4& GetRotationOnly() const { return RotationOnly; }

    // The pixel (from the top left, Y down) where the matrix puts a location; false behind the camera.
    bool ToPixel(const FVector& WorldLocation, float& OutX, float& OutY) const;

private:
    static FMatrix4 Build(const FScreenProjection& Projection, const FVector& Eye);

    FScreenProjection Projection;
    FMatrix4 ViewProjection;
    FMatrix4 RotationOnly;
};
