#pragma once
// FNetRandom: the network simulator's random stream (SplitMix64). Integer arithmetic only, so a seed gives
// the same draws on every platform and library; std:: distributions do not promise that. It is apart from
// the game's seeded stream, so simulating a network never shifts the game's own draws.

#include "Core/Types.h"

class FNetRandom
{
public:
    explicit FNetRandom(uint64 Seed = 0) : State(Seed) {}

    uint64 NextUInt64();
    // Uniform in [0, 1), with 53 bits of precision.
    double NextUnit();
    // Uniform in [Low, High).
    double NextRange(double Low, double High) { return Low + (High - Low) * NextUnit(); }

    // A well-mixed combination of two values, for deriving one stream's seed from others.
    static uint64 Combine(uint64 A, uint64 B);

private:
    uint64 State;
};
