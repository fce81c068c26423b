#include "Content/Bots/BotRandom.h"

uint64 FBotRandom::NextBits()
{
    // splitmix64: every seed, zero included, gives a well-mixed stream.
    State += 0x9E3779B97F4A7C15ull;
    uint64 Bits = State;
    Bits = (Bits ^ (Bits >> 30)) * 0xBF58476D1CE4E5B9ull;
    Bits = (Bits ^ (Bits >> 27)) * 0x94D049BB133111EBull;
    return Bits ^ (Bits >> 31);
}

float FBotRandom::NextFloat()
{
    // The top 24 bits, exactly representable in a float.
    return static_cast<float>(NextBits() >> 40) * (1.f / 16777216.f);
}
