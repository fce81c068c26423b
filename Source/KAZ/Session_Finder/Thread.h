#pragma once
// Base class of the session finder's workers: start runs run() on a new thread. The owner stops a
// worker by clearing the worker's own running flag, then joins it before destroying what it drives.

#include <thread>

class Thread
{
public:
    Thread() = default;
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // The body of the thread; the base version does nothing.
    virtual void run() {}

    // Starts the thread at once. A thread that cannot be started leaves nothing to join.
    void start();
    // Waits without time limit for run() to return; returns at once when no thread was started.
    void join();
    bool started() const { return Worker.joinable(); }

private:
    std::thread Worker;
};
