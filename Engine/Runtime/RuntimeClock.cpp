/*
 * Gives each frame its duration, either the fixed step or measured wall time, and adds it to a
 * running total.
 */
#include "Runtime/RuntimeClock.h"

// A step that is not positive becomes the default, so virtual time cannot stall.
FRuntimeClock::FRuntimeClock(EClockMode InMode, double InStepSeconds)
    : Mode(InMode), StepSeconds(InStepSeconds > 0.0 ? InStepSeconds : DefaultStepSeconds)
{
}

double FRuntimeClock::NextFrameSeconds()
{
    double Seconds = StepSeconds;
    if (Mode == EClockMode::Wall)
    {
        const auto Now = std::chrono::steady_clock::now();
        Seconds = bStarted ? std::chrono::duration<double>(Now - LastFrame).count() : 0.0;
        LastFrame = Now;
        bStarted = true;
    }
    ElapsedSeconds += Seconds;
    return Seconds;
}
