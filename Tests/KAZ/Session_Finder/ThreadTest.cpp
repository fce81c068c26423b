/*
 * Checks that a started Thread runs its body once and that join works with or without a start.
 */
#include "Session_Finder/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
class Counting_Thread : public Thread
{
public:
    void run() override { Runs.fetch_add(1); }
    std::atomic<int> Runs{0};
};
} // namespace

TEST(ThreadTest, StartRunsTheBodyOnceAndJoinWaitsForIt)
{
    Counting_Thread Worker;
    Worker.start();
    // Holds even if the body has already finished: the state lasts until the join.
    EXPECT_TRUE(Worker.started());
    Worker.join();
    EXPECT_EQ(Worker.Runs.load(), 1);
    EXPECT_FALSE(Worker.started());
}

TEST(ThreadTest, JoiningAThreadThatNeverStartedReturnsAtOnce)
{
    Counting_Thread Worker;
    Worker.join();
    EXPECT_EQ(Worker.Runs.load(), 0);
}
