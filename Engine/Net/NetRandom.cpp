/*
 * Scrambles a stepped 64-bit state into draws, and mixes seeds the same way.
 */
#include "Net/NetRandom.h"

namespace
{
uint64 Finalize(uint64 Z)
{
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
    return Z ^ (Z >> 31);
}
} // namespace

uint64 FNetRandom::NextUInt64()
{
    State += 0x9E3779B97F4A7C15ull;
    return Finalize(State);
}

double FNetRandom::NextUnit()
{
    // The top 53 bits fit a double exactly, so 1.0 is never reached.
    return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53;
}

uint64 FNetRandom::Combine(uint64 A, uint64 B)
{
    return Finalize(A ^ Finalize(B + 0x9E3779B97F4A7C15ull));
}
