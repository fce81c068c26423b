#pragma once
// FShipControls: what a pilot asks of a ship in one frame, as a stick and a trigger would give it. A
// player's input and a bot pilot both hand these to their controller, which passes on what the match
// allows (moving, firing).

#include "Core/Types.h"

struct FShipControls
{
    // Wanted share of the ship's top speed, 0 to 1.
    float Throttle = 0.f;
    // Turn rates as shares of the ship's fastest turn, -1 to 1: yaw to the right, pitch upwards.
    float Yaw = 0.f;
    float Pitch = 0.f;
    // The trigger is held.
    bool bFire = false;

    bool operator==(const FShipControls&) const = default;
};
