#pragma once
// FFramePacer: keeps fixed game frames to the wall clock, for the loops that play in real time. The
// frame length is a setting (the runtime's step, 1/60 s by default); only this and the runtime's clock
// read the wall clock.
//
// Two ways to use it, one per kind of loop:
// - A loop that only steps the game (a headless host or guest, `kaz match --realtime`) calls
//   WaitForFrame before each frame: it sleeps until the frame is due. A frame that comes late is not
//   made up for by a burst; the next one is due a whole frame after it.
// - A loop that also draws at its own rate asks FramesDue with the wall time since its last call and
//   steps that many frames, at a speed (2: twice as fast as real time). A slow drawn frame is made up
//   by stepping more frames next time, at most MaxCatchUp (or two frames per unit of speed) at once;
//   past that the game slows down rather than stalling the window.

#include "Core/Types.h"
#include "Runtime/RuntimeClock.h"

#include <chrono>

class FFramePacer
{
public:
    static constexpr int32 MaxCatchUp = 8;

    explicit FFramePacer(double InFrameSeconds = FRuntimeClock::DefaultStepSeconds, double InSpeed = 1.0);

    double GetFrameSeconds() const { return FrameSeconds; }

    void WaitForFrame();
    int32 FramesDue(double WallSeconds);

private:
    double FrameSeconds;
    double Speed;
    // FramesDue: the game time owed and not yet stepped.
    double Owed = 0.0;
    // WaitForFrame: when the next frame is due (none before the first call).
    bool bWaited = false;
    std::chrono::steady_clock::time_point NextFrame;
};
