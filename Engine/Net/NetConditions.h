#pragma once
// FNetConditions: how a simulated one-way link treats what crosses it.

#include "Core/Types.h"

struct FNetConditions
{
    // Time every message takes to cross, in seconds.
    double LatencySeconds = 0.0;
    // Each message's time varies by up to this much either way (never below zero), drawn uniformly.
    double JitterSeconds = 0.0;
    // Share of unreliable messages the link loses, 0 to 1. Reliable messages are never lost.
    double LossRate = 0.0;
    // Share of messages the link delivers twice, 0 to 1 (the receiving endpoint drops the copy).
    double DuplicateRate = 0.0;

    bool IsPerfect() const
    {
        return LatencySeconds <= 0.0 && JitterSeconds <= 0.0 && LossRate <= 0.0 && DuplicateRate <= 0.0;
    }
    // Negative times become 0 and rates are brought into [0, 1].
    FNetConditions Clamped() const;
};
