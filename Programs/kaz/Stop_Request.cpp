/*
 * Remembers the first stop signal in an atomic that running commands poll; the handler does
 * nothing else, and the commands do the cleaning up in normal code.
 */
#include "Stop_Request.h"

#include <atomic>
#include <csignal>
#include <thread>

namespace
{
// The signal that asked for the stop, 0 while none has.
std::atomic<int> Stop_Signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void On_Stop_Signal(int Signal)
{
    int None = 0;
    // Succeeds only while the value is 0, so SIGINT followed by SIGTERM still exits with 130.
    Stop_Signal.compare_exchange_strong(None, Signal);
}
} // namespace

void Install_Stop_Signals()
{
    struct sigaction Action = {};
    Action.sa_handler = On_Stop_Signal;
    sigemptyset(&Action.sa_mask);
    sigaction(SIGINT, &Action, nullptr);
    sigaction(SIGTERM, &Action, nullptr);
}

bool Stop_Requested()
{
    return Stop_Signal.load() != 0;
}

int Interrupted_Exit_Status()
{
    const int Signal = Stop_Signal.load();
    return Signal == 0 ? 0 : 128 + Signal;
}

void Wait_For_Stop(std::optional<std::chrono::duration<double>> Duration, std::chrono::milliseconds Step,
                   const std::function<void()>& Each_Step)
{
    using Clock = std::chrono::steady_clock;
    const auto Start = Clock::now();
    while (!Stop_Requested())
    {
        // Tested before sleeping, so a zero Duration returns at once. A stop that arrives during
        // the sleep is noticed only after it and one more Each_Step.
        if (Duration && Clock::now() - Start >= *Duration)
        {
            return;
        }
        std::this_thread::sleep_for(Step);
        if (Each_Step)
        {
            Each_Step();
        }
    }
}
