#include "Session_Finder/Session_Finder_State.h"

#include "Session_Finder/LAN/Beacon.h"

Session_Finder_State& Session_Finder_State::Get()
{
    // A function-local static: built at first use, destroyed at exit after everything built before it.
    // The error log it may report into is never destroyed.
    static Session_Finder_State State;
    return State;
}

Session_Finder_State::~Session_Finder_State()
{
    // The workers point into this object; they must be gone before its members are released.
    stop_advertiser();
    stop_auditor();
}

bool Session_Finder_State::stop_advertiser()
{
    if (!Advertiser_Object)
    {
        return false;
    }
    Advertiser_Worker->running = false;
    Advertiser_Worker->join();
    Advertiser_Object.reset();
    Advertiser_Worker.reset();
    return true;
}

bool Session_Finder_State::stop_auditor()
{
    if (!Auditor_Socket)
    {
        return false;
    }
    Auditor_Worker->running = false;
    Auditor_Worker->join();
    Auditor_Socket.reset();
    Auditor_Worker.reset();
    return true;
}
