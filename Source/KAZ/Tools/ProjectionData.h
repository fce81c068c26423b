#pragma once
// ProjectionData: what the HUD scripts know of the screen: the game viewport's size and the screen
// resolution, both in pixels. The projection helpers rescale projected points with it.

#include "Core/Vector2D.h"

struct ProjectionData
{
    FVector2D m_ViewportSize = FVector2D(0.f, 0.f);
    FVector2D m_Resolution = FVector2D(0.f, 0.f);
};
