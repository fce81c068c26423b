/*
 * Projects world points to pixels by measuring their offset along the camera's axes and dividing
 * by depth.
 */
#include "Framework/ScreenProjection.h"

#include <cmath>

void FScreenProjection::SetViewRotation(const FQuat& Rotation)
{
    Forward = Rotation.GetForwardVector();
    Right = Rotation.GetRightVector();
    Up = Rotation.GetUpVector();
}

bool FScreenProjection::Project(const FVector& WorldLocation, FVector2D& ScreenLocation) const
{
    // In the camera's frame: X ahead, Y right, Z up.
    const FVector Offset = WorldLocation - ViewLocation;
    const FVector Local(Offset | Forward, Offset | Right, Offset | Up);
    // Written as a negated test so that a NaN depth is rejected along with zero and negative ones.
    if (!(Local.X > 0.f))
    {
        return false;
    }
    // With half sizes 640 and 360 and Scale 640, a point 100 ahead, 50 right and 25 up lands at
    // (960, 200). Z is subtracted because screen Y grows downward.
    const FVector2D Projected(HalfWidth + Local.Y / Local.X * Scale, HalfHeight - Local.Z / Local.X * Scale);
    // A tiny positive depth can overflow the division, so such results are refused before
    // ScreenLocation is written.
    if (!std::isfinite(Projected.X) || !std::isfinite(Projected.Y))
    {
        return false;
    }
    ScreenLocation = Projected;
    return true;
}
