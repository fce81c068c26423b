/*
 * Feeds a match counter one sequence of match states after another and checks what it makes of
 * them. Each case is a row of data: its steps go in order into one fresh counter, whose answer to
 * each step is compared at once, and its totals and times are compared after the last step. The
 * cases hold to one rule: an end counts only if a start was seen before it and has not been ended
 * yet.
 */
#include "Game/Match/MatchCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using EChange = FMatchCounter::EChange;

// One call to OnMatchState, with the answer expected from it. The answer depends on the steps
// before, so the order within a case matters.
struct FStep
{
    MatchState::Type State;
    double Seconds;
    EChange Change;
};

// The counts cover the whole sequence, but the two times are those of the latest start and the
// latest end. After two matches they read 325 and 625, not 5 and 305; a time stays 0 while its
// event has not happened.
struct FCounterCase
{
    const char* Name;
    std::vector<FStep> Steps;
    int32 Started;
    int32 Ended;
    double StartSeconds;
    double EndSeconds;
};

class MatchCounterTest : public testing::TestWithParam<FCounterCase>
{
};

TEST_P(MatchCounterTest, CountsAnEndOnlyAfterAStart)
{
    const FCounterCase& Case = GetParam();
    FMatchCounter Counter;
    // A failed EXPECT does not stop the loop, so one wrong answer is reported along with whatever
    // it upsets later; the message names the state and time of the step.
    for (const FStep& Step : Case.Steps)
    {
        EXPECT_EQ(Counter.OnMatchState(Step.State, Step.Seconds), Step.Change)
            << MatchState::GetName(Step.State) << " at " << Step.Seconds;
    }
    EXPECT_EQ(Counter.GetMatchesStarted(), Case.Started);
    EXPECT_EQ(Counter.GetMatchesEnded(), Case.Ended);
    EXPECT_DOUBLE_EQ(Counter.GetStartSeconds(), Case.StartSeconds);
    EXPECT_DOUBLE_EQ(Counter.GetEndSeconds(), Case.EndSeconds);
}

// The last argument makes each case's Name part of its test name. GoogleTest accepts only letters,
// digits and underscores there and needs every name to be different, so a new case must keep to
// that.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchCounterTest,
    testing::Values(FCounterCase{"OneMatch",
                                 {{MatchState::EnteringMap, 0, EChange::None},
                                  {MatchState::WaitingToStart, 0, EChange::None},
                                  {MatchState::InProgress, 5, EChange::Started},
                                  {MatchState::WaitingPostMatch, 305, EChange::Ended},
                                  {MatchState::LeavingMap, 320, EChange::None}},
                                 1,
                                 1,
                                 5,
                                 305},
                    FCounterCase{"TwoMatchesThroughARestart",
                                 {{MatchState::InProgress, 5, EChange::Started},
                                  {MatchState::WaitingPostMatch, 305, EChange::Ended},
                                  {MatchState::WaitingToStart, 320, EChange::None},
                                  {MatchState::InProgress, 325, EChange::Started},
                                  {MatchState::WaitingPostMatch, 625, EChange::Ended}},
                                 2,
                                 2,
                                 325,
                                 625},
                    // A machine that arrives during the pause after a match saw none of it.
                    FCounterCase{"ArrivedDuringThePause",
                                 {{MatchState::WaitingPostMatch, 10, EChange::None},
                                  {MatchState::InProgress, 30, EChange::Started}},
                                 1,
                                 0,
                                 30,
                                 0},
                    // One start, one end, however often the end is heard again.
                    FCounterCase{"EndHeardTwice",
                                 {{MatchState::InProgress, 5, EChange::Started},
                                  {MatchState::WaitingPostMatch, 100, EChange::Ended},
                                  {MatchState::WaitingPostMatch, 101, EChange::None}},
                                 1,
                                 1,
                                 5,
                                 100}),
    [](const testing::TestParamInfo<FCounterCase>& Info) { return std::string(Info.param.Name); });
} // namespace
