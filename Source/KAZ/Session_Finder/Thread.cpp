#include "Session_Finder/Thread.h"

#include <system_error>

Thread::~Thread()
{
    // Like closing a thread handle, this neither stops nor waits for a thread nobody joined. The stop
    // sequence always joins first; a std::thread destroyed while joinable would end the process.
    if (Worker.joinable())
    {
        Worker.detach();
    }
}

void Thread::start()
{
    try
    {
        Worker = std::thread([this] { run(); });
    }
    catch (const std::system_error&)
    {
        // No thread: join() then returns at once and the stop sequence carries on.
    }
}

void Thread::join()
{
    if (Worker.joinable())
    {
        Worker.join();
    }
}
