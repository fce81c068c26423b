#pragma once
// FFireRateLimit: the server's check that a ship fires no faster than its weapon can. Each admitted shot
// moves the ship's next due time on by the weapon's interval; a shot that comes more than the jitter
// allowance ahead of its due time is turned away and counted. Shots held up on the way and then
// delivered together pass as long as they fit in the allowance. A sender whose shots keep being turned
// away is flooding, not jittering: once too many are turned away within one window, it should be cut off.

#include "Core/Types.h"

class FFireRateLimit
{
public:
    // How far ahead of its due time a shot may come (network jitter and hold-ups).
    static constexpr double JitterAllowanceSeconds = 1.0;
    // More turned-away shots than this within one window mark a flood.
    static constexpr int32 FloodShots = 50;
    static constexpr double FloodWindowSeconds = 5.0;

    // True when a shot at Now, of a weapon that fires every IntervalSeconds, is admitted. An interval of
    // 0 or less admits every shot.
    bool Admit(double Now, double IntervalSeconds);

    // Every shot turned away so far.
    int64 GetRejectedShots() const { return RejectedShots; }
    // True once the turned-away shots of one window went past FloodShots; it stays true.
    bool IsFlooding() const { return bFlooding; }

private:
    double NextDue = 0.0;
    bool bAnyShot = false;
    int64 RejectedShots = 0;
    double WindowStart = 0.0;
    int32 RejectedInWindow = 0;
    bool bFlooding = false;
};
