#pragma once
// MovementSample: one received position of a ship flown on another machine, stamped with the sender's
// synchronised clock.

#include "Core/Quat.h"
#include "Core/Vector.h"

struct MovementSample
{
    float time = 0.f;
    FVector position = FVector::ZeroVector;
    FQuat rotation = FQuat(0.f, 0.f, 0.f, 0.f);
};
