#include "Runtime/MachineWorkers.h"

#include <chrono>

namespace
{
// How long a thread spins on a counter before it sleeps on it: longer than the host's step between two
// runs of client steps, since waking a sleeping thread costs about as much (and more in a virtual
// machine); a thread idle for longer than that sleeps and costs nothing.
constexpr auto SpinBeforeSleep = std::chrono::microseconds(500);

inline void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Waits until Counter differs from Old: spins first, then sleeps on it.
template <typename T> T AwaitChange(const std::atomic<T>& Counter, T Old)
{
    const auto SpinEnd = std::chrono::steady_clock::now() + SpinBeforeSleep;
    for (int32 Spin = 1;; ++Spin)
    {
        const T Now = Counter.load(std::memory_order_acquire);
        if (Now != Old)
        {
            return Now;
        }
        Pause();
        if (Spin % 64 == 0)
        {
            if (std::chrono::steady_clock::now() >= SpinEnd)
            {
                break;
            }
            // On a machine with more runnable threads than cores, a spinning thread gives way now
            // and then, or it could keep the very thread it waits for from running.
            std::this_thread::yield();
        }
    }
    Counter.wait(Old, std::memory_order_acquire);
    return Counter.load(std::memory_order_acquire);
}
} // namespace

FMachineWorkers::FMachineWorkers(int32 Threads)
{
    for (int32 Thread = 1; Thread < Threads; ++Thread)
    {
        Workers.emplace_back([this, Thread] { WorkerLoop(static_cast<size_t>(Thread)); });
    }
}

FMachineWorkers::~FMachineWorkers()
{
    bStopping.store(true, std::memory_order_relaxed);
    Generation.fetch_add(1, std::memory_order_release);
    Generation.notify_all();
    for (std::thread& Worker : Workers)
    {
        Worker.join();
    }
}

void FMachineWorkers::TryStep(size_t Index)
{
    std::atomic<uint64>& Claim = Claims[Index];
    if (Claim.load(std::memory_order_relaxed) != RunNumber &&
        Claim.exchange(RunNumber, std::memory_order_relaxed) != RunNumber)
    {
        Function(Context, Index);
    }
}

void FMachineWorkers::TakeWork(size_t Thread)
{
    const size_t Threads = Workers.size() + 1;
    for (size_t Index = Thread; Index < Count; Index += Threads)
    {
        TryStep(Index);
    }
    for (size_t Index = Count; Index-- > 0;)
    {
        if (Index % Threads != Thread)
        {
            TryStep(Index);
        }
    }
}

void FMachineWorkers::WorkerLoop(size_t Thread)
{
    uint64 Seen = 0;
    for (;;)
    {
        Seen = AwaitChange(Generation, Seen);
        if (bStopping.load(std::memory_order_relaxed))
        {
            return;
        }
        TakeWork(Thread);
        // The release publishes what this thread's steps wrote to the caller, which acquires it.
        if (WorkersDone.fetch_add(1, std::memory_order_acq_rel) + 1 == Workers.size())
        {
            WorkersDone.notify_one();
        }
    }
}

void FMachineWorkers::RunErased(size_t InCount, void* InContext, FStepFunction InFunction)
{
    if (Workers.empty() || InCount <= 1)
    {
        for (size_t Index = 0; Index < InCount; ++Index)
        {
            InFunction(InContext, Index);
        }
        return;
    }
    // Every worker left the last run before it ended (WorkersDone), so none reads these meanwhile.
    Count = InCount;
    Context = InContext;
    Function = InFunction;
    if (ClaimsSize < Count)
    {
        ClaimsSize = Count * 2;
        Claims = std::make_unique<std::atomic<uint64>[]>(ClaimsSize);
    }
    RunNumber = Generation.load(std::memory_order_relaxed) + 1;
    WorkersDone.store(0, std::memory_order_relaxed);
    Generation.fetch_add(1, std::memory_order_release);
    Generation.notify_all();
    TakeWork(0);
    for (size_t Done = WorkersDone.load(std::memory_order_acquire); Done != Workers.size();
         Done = WorkersDone.load(std::memory_order_acquire))
    {
        AwaitChange(WorkersDone, Done);
    }
}
