#pragma once
// FRuntimeClock: where game time comes from. Virtual: every frame lasts the fixed step, and frames run
// as fast as the CPU goes (deterministic). Wall: a frame lasts the wall time since the previous one.
// Only the runtime reads it; the first wall frame lasts nothing.

#include "Core/Types.h"

#include <chrono>

enum class EClockMode : uint8
{
    Virtual,
    Wall,
};

class FRuntimeClock
{
public:
    static constexpr double DefaultStepSeconds = 1.0 / 60.0;

    explicit FRuntimeClock(EClockMode InMode = EClockMode::Virtual,
                           double InStepSeconds = DefaultStepSeconds);

    // The duration of the frame about to run.
    double NextFrameSeconds();
    // The sum of every frame's duration so far.
    double GetElapsedSeconds() const { return ElapsedSeconds; }

private:
    EClockMode Mode;
    double StepSeconds;
    double ElapsedSeconds = 0.0;
    bool bStarted = false;
    std::chrono::steady_clock::time_point LastFrame;
};
