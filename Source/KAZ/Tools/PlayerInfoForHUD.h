#pragma once
// PlayerInfoForHUD: one player under the local crosshair, as the HUD lists it.

#include "Core/String.h"
#include "Core/Vector.h"
#include "Core/Vector2D.h"

struct PlayerInfoForHUD
{
    FString PlayerName;
    // The ship's world location, and that location in HUD coordinates ((0, 0) when it cannot be
    // projected).
    FVector Location = FVector::ZeroVector;
    FVector2D LocationProjected = FVector2D(0.f, 0.f);
    int32 PlayerId = 0;
    // From the local ship to Location.
    float DistanceSquared = 0.f;
};
