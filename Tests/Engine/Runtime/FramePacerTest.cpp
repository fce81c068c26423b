#include "Runtime/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct FFramesDueCase
{
    const char* Name;
    double FrameSeconds;
    double Speed;
    // Wall seconds passed before each call, and the frames each call must give.
    std::vector<double> Waits;
    std::vector<int32> Frames;
};

class FramesDueTest : public testing::TestWithParam<FFramesDueCase>
{
};

TEST_P(FramesDueTest, StepsTheFramesTheWallTimeOwes)
{
    const FFramesDueCase& Case = GetParam();
    FFramePacer Pacer(Case.FrameSeconds, Case.Speed);
    std::vector<int32> Frames;
    for (double Wait : Case.Waits)
    {
        Frames.push_back(Pacer.FramesDue(Wait));
    }
    EXPECT_EQ(Frames, Case.Frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramesDueTest,
    testing::Values(
        // A window drawing at 144 Hz steps a 60 Hz game about every other time; what is left over is
        // carried to the next call, so nothing is lost.
        FFramesDueCase{"FastWindow", 0.01, 1.0, {0.004, 0.004, 0.004, 0.004, 0.004}, {0, 0, 1, 0, 1}},
        // A slow drawn frame is made up next time.
        FFramesDueCase{"SlowDraw", 0.01, 1.0, {0.035, 0.01}, {3, 1}},
        // Past the catch-up limit the game slows down instead of stalling the window: the debt goes.
        FFramesDueCase{"LongStall", 0.01, 1.0, {1.0, 0.01}, {FFramePacer::MaxCatchUp, 1}},
        // At a speed, each wall second owes that many game seconds, and the limit grows with it.
        FFramesDueCase{"Speed", 0.01, 2.0, {0.02}, {4}}, FFramesDueCase{"HighSpeed", 0.01, 10.0, {1.0}, {20}},
        // The clock going backwards owes nothing.
        FFramesDueCase{"NegativeWait", 0.01, 1.0, {-1.0, 0.01}, {0, 1}},
        // A frame length that is no length falls back to the runtime's step.
        FFramesDueCase{"NoFrameLength", 0.0, 1.0, {1.0 / 30.0 + 1e-6}, {2}}),
    [](const testing::TestParamInfo<FFramesDueCase>& Info) { return std::string(Info.param.Name); });

TEST(FramePacer, TakesTheFrameLengthAsASetting)
{
    EXPECT_DOUBLE_EQ(FFramePacer().GetFrameSeconds(), FRuntimeClock::DefaultStepSeconds);
    EXPECT_DOUBLE_EQ(FFramePacer(0.05).GetFrameSeconds(), 0.05);
    EXPECT_DOUBLE_EQ(FFramePacer(-1.0).GetFrameSeconds(), FRuntimeClock::DefaultStepSeconds);
}
} // namespace
