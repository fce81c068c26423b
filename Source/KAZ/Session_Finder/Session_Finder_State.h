#pragma once
// The session finder's process-wide state: the advertiser and the auditor with their workers, the
// server list and the settings that outlive them. It lives from first use to the end of the process;
// its destructor stops running workers before the list and the stored name go.

#include "Core/String.h"
#include "Session_Finder/LAN/Advertiser.h"
#include "Session_Finder/LAN/Advertiser_Thread.h"
#include "Session_Finder/LAN/Auditor_Thread.h"
#include "Session_Finder/LAN/Server_List.h"
#include "Session_Finder/Socket/Async_Socket.h"

#include <memory>

struct Session_Finder_State
{
    static Session_Finder_State& Get();

    ~Session_Finder_State();

    bool stop_advertiser();
    bool stop_auditor();

    std::unique_ptr<Advertiser> Advertiser_Object;
    std::unique_ptr<Advertiser_Thread> Advertiser_Worker;
    FString Stored_Name;
    int32 Stored_Max_Players = 0;

    std::unique_ptr<Async_Socket> Auditor_Socket;
    std::unique_ptr<Auditor_Thread> Auditor_Worker;
    Server_List Servers;
    int32 Sorting_Mode = 0;
    int32 Sorting_Order = Server_List::Unsorted;
};
