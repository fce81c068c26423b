#pragma once
// FScreenProjection: a player's camera as it stands, taken once, to project many world locations onto
// the screen (a HUD projects the corners of every ship's box each frame). Projecting through it gives
// exactly what APlayerController::ProjectWorldLocationToScreen gives at that moment.

#include "Core/Quat.h"
#include "Core/Vector.h"
#include "Core/Vector2D.h"

struct FScreenProjection
{
    FVector ViewLocation = FVector::ZeroVector;
    // The camera's axes: a location's offset read along them is its place in the camera's frame.
    FVector Forward = FVector::ForwardVector;
    FVector Right = FVector::RightVector;
    FVector Up = FVector::UpVector;
    float HalfWidth = 0.f;
    float HalfHeight = 0.f;
    // Pixels per unit of lateral offset at unit depth.
    float Scale = 0.f;

    // Sets the axes of the camera's rotation.
    void SetViewRotation(const FQuat& Rotation);

    // The pixel where the location appears (from the top left corner, Y down); false, with
    // ScreenLocation untouched, when it is behind the camera or on its plane.
    bool Project(const FVector& WorldLocation, FVector2D& ScreenLocation) const;
};
