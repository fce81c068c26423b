/*
 * Each pass drains the socket before aging the list, so a beacon just taken renews its entry
 * before expiry.
 */
#include "Session_Finder/LAN/Auditor_Thread.h"

#include "Session_Finder/LAN/Server_List.h"
#include "Session_Finder/Socket/Async_Socket.h"

#include <chrono>

void Auditor_Thread::run()
{
    while (running)
    {
        Driven.drain(Max_Datagrams_Per_Pass);
        Servers.expire_pass();
        std::this_thread::sleep_for(std::chrono::milliseconds(Pause_Milliseconds));
    }
}
