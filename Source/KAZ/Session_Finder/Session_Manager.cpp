/*
 * Forwards calls to the process-wide state, creating the advertiser or the auditor together with
 * its worker on start and leaving the teardown to the state on stop. The existence of the
 * advertiser or of the listening socket marks that side as running, which is what the false
 * results rest on. The sorting settings are read and written without a lock, while the list and
 * the beacon, which the workers share, have their own.
 */
#include "Session_Finder/Session_Manager.h"

#include "Session_Finder/LAN/Beacon.h"
#include "Session_Finder/Session_Finder_State.h"

void USession_Manager::Deinitialize_Session_Manager()
{
    Stop_Advertiser();
    Stop_Auditor();
}

TArray<Server_Info> USession_Manager::Get_Servers()
{
    Session_Finder_State& State = Session_Finder_State::Get();
    return State.Servers.sorted_copy(State.Sorting_Mode, State.Sorting_Order);
}

int32 USession_Manager::Get_Servers_Count()
{
    return Session_Finder_State::Get().Servers.count();
}

void USession_Manager::Initialize_Session_Manager()
{
    Session_Finder_State::Get().Servers.clear();
}

void USession_Manager::Set_Sorting_Mode(int32 sorting_mode)
{
    Session_Finder_State::Get().Sorting_Mode = sorting_mode;
}

bool USession_Manager::Start_Advertiser(const FString& server_name, int32 players_count,
                                        int32 max_players_count)
{
    Session_Finder_State& State = Session_Finder_State::Get();
    if (State.Advertiser_Object)
    {
        return false;
    }
    // Kept for Update_Advertiser, which receives only a players count and rebuilds the whole
    // beacon.
    State.Stored_Name = server_name;
    State.Stored_Max_Players = max_players_count;
    State.Advertiser_Object = std::make_unique<Advertiser>();
    Packet First_Beacon(16);
    Beacon::Build(First_Beacon, State.Stored_Name, players_count, State.Stored_Max_Players);
    State.Advertiser_Object->set_beacon(First_Beacon);
    // The worker keeps a reference to the advertiser, so the advertiser must exist first and
    // outlive the worker's run.
    State.Advertiser_Worker = std::make_unique<Advertiser_Thread>(*State.Advertiser_Object);
    State.Advertiser_Worker->start();
    return true;
}

bool USession_Manager::Start_Auditor()
{
    Session_Finder_State& State = Session_Finder_State::Get();
    if (State.Auditor_Socket)
    {
        return false;
    }
    State.Auditor_Socket = std::make_unique<Async_Socket>(Socket_Type::UDP, Socket_Event::Read, true);
    State.Auditor_Socket->bind(Socket_Address(Beacon::Group, Beacon::Port));
    // poll calls receive only through the owner, so without this line no waiting datagram would be
    // taken.
    State.Auditor_Socket->set_owner(State.Auditor_Socket.get());
    State.Auditor_Socket->set_handler(&State.Servers);
    State.Auditor_Worker = std::make_unique<Auditor_Thread>(*State.Auditor_Socket, State.Servers);
    // Started last, since the worker polls at once and the binding, owner and handler are set
    // without a lock.
    State.Auditor_Worker->start();
    return true;
}

bool USession_Manager::Stop_Advertiser()
{
    return Session_Finder_State::Get().stop_advertiser();
}

bool USession_Manager::Stop_Auditor()
{
    return Session_Finder_State::Get().stop_auditor();
}

void USession_Manager::Switch_Sorting_Order()
{
    int32& Order = Session_Finder_State::Get().Sorting_Order;
    // Unsorted is left at the first switch and not returned to: 0 goes to 1, 1 to 2, 2 back to 1.
    Order = Order == Server_List::Unsorted    ? Server_List::Ascending
            : Order == Server_List::Ascending ? Server_List::Descending
                                              : Server_List::Ascending;
}

bool USession_Manager::Update_Advertiser(int32 players_count)
{
    Session_Finder_State& State = Session_Finder_State::Get();
    if (!State.Advertiser_Object)
    {
        return false;
    }
    Packet New_Beacon(16);
    Beacon::Build(New_Beacon, State.Stored_Name, players_count, State.Stored_Max_Players);
    // The new count goes out with the next scheduled send, up to about two seconds later.
    State.Advertiser_Object->set_beacon(New_Beacon);
    return true;
}

int32 USession_Manager::Get_Sorting_Mode()
{
    return Session_Finder_State::Get().Sorting_Mode;
}

int32 USession_Manager::Get_Sorting_Order()
{
    return Session_Finder_State::Get().Sorting_Order;
}
