// The pool that steps a frame's client machines side by side: every index once per run, whatever the
// threads and the count, run after run, with what each step wrote seen by the caller afterwards.

#include "Runtime/MachineWorkers.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(MachineWorkers, StepsEveryIndexOncePerRun)
{
    struct FCase
    {
        int32 Threads;
        size_t Count;
    };
    // Fewer, as many and more indices than threads; a count of one and of none; one thread alone.
    for (const FCase Case : {FCase{4, 15}, FCase{4, 4}, FCase{4, 3}, FCase{8, 1}, FCase{3, 0}, FCase{1, 5}})
    {
        FMachineWorkers Workers(Case.Threads);
        EXPECT_EQ(Workers.GetThreads(), Case.Threads);
        // Plain counters: each is written by one step per run, then read here after the run.
        std::vector<int32> Steps(Case.Count, 0);
        constexpr int32 Runs = 200;
        for (int32 Run = 0; Run < Runs; ++Run)
        {
            Workers.Run(Case.Count, [&Steps](size_t Index) { ++Steps[Index]; });
        }
        for (size_t Index = 0; Index < Case.Count; ++Index)
        {
            EXPECT_EQ(Steps[Index], Runs)
                << Case.Threads << " threads, " << Case.Count << " indices, index " << Index;
        }
    }
}

TEST(MachineWorkers, KeepsUpWithMoreIndicesThanBefore)
{
    // Machines join during a run: the same pool gets longer lists.
    FMachineWorkers Workers(3);
    for (const size_t Count : {size_t{2}, size_t{9}, size_t{40}, size_t{5}})
    {
        std::vector<int32> Steps(Count, 0);
        Workers.Run(Count, [&Steps](size_t Index) { ++Steps[Index]; });
        EXPECT_EQ(Steps, std::vector<int32>(Count, 1)) << Count << " indices";
    }
}

TEST(MachineWorkers, OneThreadStepsInOrderOnTheCaller)
{
    FMachineWorkers Alone(1);
    std::vector<size_t> Order;
    const std::thread::id Caller = std::this_thread::get_id();
    Alone.Run(4,
              [&](size_t Index)
              {
                  EXPECT_EQ(std::this_thread::get_id(), Caller);
                  Order.push_back(Index);
              });
    EXPECT_EQ(Order, (std::vector<size_t>{0, 1, 2, 3}));
}
