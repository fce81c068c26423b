/*
 * Steps the advertiser by a fixed amount, not by measured time, until running turns false.
 */
#include "Session_Finder/LAN/Advertiser_Thread.h"

#include "Session_Finder/LAN/Advertiser.h"

#include <chrono>

void Advertiser_Thread::run()
{
    while (running)
    {
        Driven.update(Step_Seconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(Pause_Milliseconds));
    }
}
