#include "Client/App/FramePacer.h"

#include <gtest/gtest.h>

namespace
{
constexpr double Step = 1.0 / 60.0;

TEST(FramePacer, StepsTheFramesTheWallClockOwesAtItsSpeed)
{
    FFramePacer Pacer(Step, 1.0);
    EXPECT_EQ(Pacer.FramesDue(Step * 0.5), 0);
    EXPECT_EQ(Pacer.FramesDue(Step * 0.6), 1);
    // What was left over carries into the next call.
    EXPECT_EQ(Pacer.FramesDue(Step * 1.95), 2);

    FFramePacer Faster(Step, 4.0);
    EXPECT_EQ(Faster.FramesDue(Step * 2.0), 8);
}

TEST(FramePacer, ALongStallIsNotMadeUpInOneBurst)
{
    FFramePacer Pacer(Step, 1.0);
    EXPECT_EQ(Pacer.FramesDue(3.0), FFramePacer::MaxCatchUp);
    // The rest of the stall is forgiven: the next frame steps as usual.
    EXPECT_EQ(Pacer.FramesDue(Step), 1);
}
} // namespace
