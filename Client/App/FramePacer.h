#pragma once
// FFramePacer: how many fixed game frames are due after some wall time, at a speed (2: twice as fast
// as real time). The game steps in fixed frames whatever the window's rate; a slow drawn frame is made
// up by stepping more game frames next time, at most MaxCatchUp at once (past that the game slows
// down rather than stalling the window).

#include "Core/Types.h"

class FFramePacer
{
public:
    static constexpr int32 MaxCatchUp = 8;

    explicit FFramePacer(double InStepSeconds = 1.0 / 60.0, double InSpeed = 1.0)
        : StepSeconds(InStepSeconds), Speed(InSpeed)
    {
    }

    // The frames to step now, WallSeconds after the previous call.
    int32 FramesDue(double WallSeconds);

private:
    double StepSeconds;
    double Speed;
    double Owed = 0.0;
};
