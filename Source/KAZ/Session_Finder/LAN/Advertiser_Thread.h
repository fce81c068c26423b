#pragma once
// The advertiser's worker: a pass every 100 ms advances the advertiser by 0.1 s, so it sends on every
// 20th pass.

#include "Session_Finder/Thread.h"

#include <atomic>

class Advertiser;

class Advertiser_Thread : public Thread
{
public:
    static constexpr float Step_Seconds = 0.1f;
    static constexpr int Pause_Milliseconds = 100;

    explicit Advertiser_Thread(Advertiser& Driven) : Driven(Driven) {}

    void run() override;

    std::atomic<bool> running{true};

private:
    Advertiser& Driven;
};
