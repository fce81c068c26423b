#pragma once
// FBotRandom: a bot pilot's own stream of draws, seeded from the run's seed and the player's place, so
// bots never disturb the game's shared streams and the same seed flies the same match. The draws are
// the engine's SplitMix64 stream (FNetRandom): every seed, zero included, gives a well-mixed stream.

#include "Core/Types.h"
#include "Net/NetRandom.h"

class FBotRandom
{
public:
    explicit FBotRandom(uint64 Seed = 1) : Stream(Seed) {}

    uint64 NextBits() { return Stream.NextUInt64(); }
    // A float in [0, 1).
    float NextFloat();
    // A float in [Low, High).
    float Range(float Low, float High) { return Low + (High - Low) * NextFloat(); }
    // True with the given chance (0 to 1).
    bool Chance(float Probability) { return NextFloat() < Probability; }

private:
    FNetRandom Stream;
};
