/*
 * Turns SIGINT and SIGTERM into one flag that commands poll between steps. Nothing clears the
 * flag, so once set every later wait ends at once.
 */
#include "Stop_Request.h"

#include <atomic>
#include <csignal>
#include <thread>

namespace
{
std::atomic<bool> Stop_Flag{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void On_Stop_Signal(int)
{
    Stop_Flag.store(true);
}
} // namespace

void Install_Stop_Signals()
{
    // The flags stay zero, without SA_RESTART, so a signal interrupts a blocking read.
    struct sigaction Action = {};
    Action.sa_handler = On_Stop_Signal;
    sigemptyset(&Action.sa_mask);
    sigaction(SIGINT, &Action, nullptr);
    sigaction(SIGTERM, &Action, nullptr);
}

bool Stop_Requested()
{
    return Stop_Flag.load();
}

void Wait_For_Stop(std::optional<std::chrono::duration<double>> Duration, std::chrono::milliseconds Step,
                   const std::function<void()>& Each_Step)
{
    using Clock = std::chrono::steady_clock;
    const auto Start = Clock::now();
    while (!Stop_Requested())
    {
        // A Duration of 0 returns before the first sleep.
        if (Duration && Clock::now() - Start >= *Duration)
        {
            return;
        }
        std::this_thread::sleep_for(Step);
        // Calling an empty function would throw; Run_Browse passes nullptr.
        if (Each_Step)
        {
            Each_Step();
        }
    }
}
