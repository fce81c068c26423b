/*
 * Converts wall time at the given speed into whole steps, keeping the unspent part in Owed.
 */
#include "Client/App/FramePacer.h"

#include <algorithm>

int32 FFramePacer::FramesDue(double WallSeconds)
{
    Owed += std::max(WallSeconds, 0.0) * Speed;
    // The cap is 8 at speed 1 and 20 at speed 10.
    const int32 MaxFrames = std::max(MaxCatchUp, static_cast<int32>(Speed * 2.0 + 0.5));
    int32 Frames = static_cast<int32>(Owed / StepSeconds);
    if (Frames > MaxFrames)
    {
        Frames = MaxFrames;
        Owed = 0.0;
    }
    else
    {
        Owed -= Frames * StepSeconds;
    }
    return Frames;
}
