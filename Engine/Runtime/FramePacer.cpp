/*
 * Paces game frames either by sleeping until a due time or by turning wall time into a count of
 * frames; the two ways share only the frame length.
 */
#include "Runtime/FramePacer.h"

#include <algorithm>
#include <thread>

FFramePacer::FFramePacer(double InFrameSeconds, double InSpeed)
    : FrameSeconds(InFrameSeconds > 0.0 ? InFrameSeconds : FRuntimeClock::DefaultStepSeconds), Speed(InSpeed)
{
}

void FFramePacer::WaitForFrame()
{
    const auto Now = std::chrono::steady_clock::now();
    if (!bWaited)
    {
        bWaited = true;
        NextFrame = Now;
    }
    if (NextFrame > Now)
    {
        std::this_thread::sleep_until(NextFrame);
    }
    // With 10 ms frames, a wait due at 100 ms sets the next at 110; one that arrives late at 125
    // sets 135.
    NextFrame = std::max(NextFrame, Now) + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(FrameSeconds));
}

int32 FFramePacer::FramesDue(double WallSeconds)
{
    Owed += std::max(WallSeconds, 0.0) * Speed;
    // Speed 1 allows 8 frames at once, speed 10 allows 20. Past the cap the whole debt is dropped.
    const int32 MaxFrames = std::max(MaxCatchUp, static_cast<int32>(Speed * 2.0 + 0.5));
    int32 Frames = static_cast<int32>(Owed / FrameSeconds);
    if (Frames > MaxFrames)
    {
        Frames = MaxFrames;
        Owed = 0.0;
    }
    else
    {
        Owed -= Frames * FrameSeconds;
    }
    return Frames;
}
