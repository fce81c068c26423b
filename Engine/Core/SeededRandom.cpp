/*
 * Each draw advances a 32-bit state kept per machine, and seeding replaces that state, so equal
 * seeds replay equal draws.
 */
#include "Core/SeededRandom.h"

#include "Core/MachineContext.h"

#include <bit>
#include <cmath>

namespace
{
struct FSeededRandomState
{
    uint32 State = 0;
};
} // namespace

float SeededRandom()
{
    uint32& State = FMachineContext::Current().GetLocal<FSeededRandomState>().State;
    // Unsigned arithmetic wraps as the recurrence needs. State 0 becomes 907633515, which draws
    // about 0.1983.
    State = State * 196314165u + 907633515u;
    constexpr uint32 OneBits = 0x3F800000u; // sign and exponent of 1.0f
    const float OneToTwo = std::bit_cast<float>(OneBits | (State & 0x007FFFFFu));
    return OneToTwo - std::trunc(OneToTwo);
}

void SeededRandomInit(int32 Seed)
{
    FMachineContext::Current().GetLocal<FSeededRandomState>().State = static_cast<uint32>(Seed);
}
