#pragma once
// FMachineViewport: the size in pixels of a machine's game viewport, which its player controllers' cameras
// project onto. A machine without a window keeps 1280 x 720; the machine a window shows takes the
// window's size, so the HUD's projections land on the pixels the window draws.

#include "Core/Types.h"

struct FMachineViewport
{
    int32 Width = 1280;
    int32 Height = 720;

    // The current machine's viewport.
    static FMachineViewport& Get();
};
