/*
 * Checks the exact output, repeatability and range of the seeded generator. Each test opens a
 * machine scope before it seeds, because the seed and the draws belong to the machine whose scope
 * is current.
 */
#include "Core/SeededRandom.h"
#include "Core/MachineContext.h"

#include <gtest/gtest.h>

TEST(SeededRandomTest, FirstDrawsAfterSeedZeroMatchTheFormula)
{
    FMachineContext Machine;
    FMachineScope Scope(Machine);
    SeededRandomInit(0);
    // state 0 -> 907633515 (0x3619636B) -> 2641306770 (0x9D6F2492) -> 4111285669 (0xF50D3DA5); each draw
    // is the state's 23 low bits over 2^23.
    const float Expected[] = {
        0x19636B / 8388608.0f, // 0.198346...
        0x6F2492 / 8388608.0f, // 0.868303...
        0x0D3DA5 / 8388608.0f, // 0.103443...
    };
    for (const float Value : Expected)
    {
        // Exact comparison holds because a 23-bit integer over a power of two fits a float without
        // rounding.
        EXPECT_EQ(SeededRandom(), Value);
    }
}

TEST(SeededRandomTest, ReseedingRepeatsTheSequenceAndMachinesDrawApart)
{
    FMachineContext Host;
    FMachineContext Client;
    FMachineScope HostScope(Host);
    SeededRandomInit(-12345);
    const float First = SeededRandom();
    const float Second = SeededRandom();
    {
        // Until the closing brace the client is the current machine, so this seeding and draw use
        // its state.
        FMachineScope ClientScope(Client);
        SeededRandomInit(-12345);
        EXPECT_EQ(SeededRandom(), First);
    }
    // The client's draw did not advance the host's stream.
    SeededRandomInit(-12345);
    EXPECT_EQ(SeededRandom(), First);
    EXPECT_EQ(SeededRandom(), Second);
}

TEST(SeededRandomTest, EveryDrawLiesInZeroToOne)
{
    FMachineContext Machine;
    FMachineScope Scope(Machine);
    for (const int32 Seed : {0, 1, -1, 0x7FFFFFFF})
    {
        SeededRandomInit(Seed);
        for (int32 Draw = 0; Draw < 100000; ++Draw)
        {
            const float Value = SeededRandom();
            ASSERT_GE(Value, 0.0f) << "seed " << Seed << " draw " << Draw;
            // The bound is strict: the largest 23-bit value gives 8388607 / 8388608.
            ASSERT_LT(Value, 1.0f) << "seed " << Seed << " draw " << Draw;
        }
    }
}
