#pragma once
// FMachineCamera: where a machine's player cameras sit relative to the pawn they view. At rest (a machine
// without a window, or a player who flies from the cockpit) the camera is the pawn's own place; a player
// who chose to fly seen from behind gets it Behind units back along the pawn's forward axis and Above
// units up along its up axis, looking the pawn's way.

#include "Core/Types.h"

struct FMachineCamera
{
    float Behind = 0.f;
    float Above = 0.f;

    // The current machine's camera.
    static FMachineCamera& Get();
};
