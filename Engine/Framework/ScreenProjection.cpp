#include "Framework/ScreenProjection.h"

#include <cmath>

bool FScreenProjection::Project(const FVector& WorldLocation, FVector2D& ScreenLocation) const
{
    // In the camera's frame: X ahead, Y right, Z up.
    const FVector Local = ViewRotation.UnrotateVector(WorldLocation - ViewLocation);
    if (!(Local.X > 0.f))
    {
        return false;
    }
    const FVector2D Projected(HalfWidth + Local.Y / Local.X * Scale, HalfHeight - Local.Z / Local.X * Scale);
    if (!std::isfinite(Projected.X) || !std::isfinite(Projected.Y))
    {
        return false;
    }
    ScreenLocation = Projected;
    return true;
}
