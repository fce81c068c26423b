/*
 * Builds a turn from degrees: 90 gives Sin 1, Cos near 0.
 */
#include "Arena/VerticalTurn.h"

#include "Core/MathUtility.h"

FVerticalTurn FVerticalTurn::FromDegrees(float Degrees)
{
    const float Radians = Degrees * PI * (1.f / 180.f);
    return FVerticalTurn{FMath::Sin(Radians), FMath::Cos(Radians)};
}
