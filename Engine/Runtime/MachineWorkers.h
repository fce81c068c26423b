#pragma once
// FMachineWorkers: a small pool of threads that steps several machines of one frame side by side. The
// calling thread takes part, so a pool of T threads starts T - 1 of its own. Thread t (the caller is 0)
// always takes the indices t, t + T, t + 2T, ...: a machine is stepped on the same thread frame after
// frame, so its memory stays in that core's cache and in that thread's heap instead of moving between
// cores each frame. A thread done with its own takes, from the back, what others have not started yet,
// so one thread the system holds up (a loaded machine) does not hold up the frame. Which thread steps
// which machine does not change the result, as long as the machines share nothing that a step changes.
//
// Between two runs the threads spin a little (a frame follows the last one within microseconds), then
// sleep on the run counter, so an idle pool costs nothing.

#include "Core/Types.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

class FMachineWorkers
{
public:
    // Threads counts the caller's: 1 (or less) starts none and runs everything on the caller.
    explicit FMachineWorkers(int32 Threads);
    FMachineWorkers(const FMachineWorkers&) = delete;
    FMachineWorkers& operator=(const FMachineWorkers&) = delete;
    ~FMachineWorkers();

    int32 GetThreads() const { return static_cast<int32>(Workers.size()) + 1; }

    // Calls Step(Index) once for every Index in [0, Count), spread over the pool's threads and the
    // caller's; returns when every call has returned. Everything a call wrote is visible to the caller
    // afterwards, and everything the caller wrote before is visible to the calls.
    template <typename F> void Run(size_t Count, F&& Step)
    {
        using FStep = std::remove_reference_t<F>;
        RunErased(Count, &Step, [](void* Context, size_t Index) { (*static_cast<FStep*>(Context))(Index); });
    }

private:
    using FStepFunction = void (*)(void* Context, size_t Index);

    void RunErased(size_t Count, void* Context, FStepFunction Function);
    void WorkerLoop(size_t Thread);
    void TakeWork(size_t Thread);
    // Steps Index unless another thread has claimed it in this run.
    void TryStep(size_t Index);

    std::vector<std::thread> Workers;
    // Bumped to start a run (and once more to stop the threads).
    std::atomic<uint64> Generation{0};
    std::atomic<bool> bStopping{false};
    // The run under way: its size and step, and how many of the pool's own threads have finished it.
    size_t Count = 0;
    void* Context = nullptr;
    FStepFunction Function = nullptr;
    std::atomic<size_t> WorkersDone{0};
    // Per index, the number of the run that last claimed it (a run's number is its Generation).
    uint64 RunNumber = 0;
    std::unique_ptr<std::atomic<uint64>[]> Claims;
    size_t ClaimsSize = 0;
};
