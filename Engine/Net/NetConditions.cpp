/*
 * Clamps link conditions to usable ranges: a rate of 1.5 becomes 1 and a latency of -2 becomes 0,
 * while NaN and infinity become 0.
 */
#include "Net/NetConditions.h"

#include <algorithm>
#include <cmath>

namespace
{
double ClampTime(double Seconds)
{
    return std::isfinite(Seconds) ? std::max(Seconds, 0.0) : 0.0;
}
double ClampRate(double Rate)
{
    return std::isfinite(Rate) ? std::clamp(Rate, 0.0, 1.0) : 0.0;
}
} // namespace

FNetConditions FNetConditions::Clamped() const
{
    FNetConditions Result;
    Result.LatencySeconds = ClampTime(LatencySeconds);
    Result.JitterSeconds = ClampTime(JitterSeconds);
    Result.LossRate = ClampRate(LossRate);
    Result.DuplicateRate = ClampRate(DuplicateRate);
    return Result;
}
