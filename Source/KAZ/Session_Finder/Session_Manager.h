#pragma once
// The one door to LAN discovery: start and stop advertising a hosted match, start and stop listening
// for matches, read the sorted list of matches found. All functions are meant for the game thread;
// they return at once, except the stops, which wait for their worker's current pass.

#include "Core/Array.h"
#include "Core/String.h"
#include "Session_Finder/LAN/Server_Info.h"

class USession_Manager
{
public:
    // Stops the advertiser, then the auditor; the list and the sorting settings stay.
    static void Deinitialize_Session_Manager();
    // Sorts the shared list by the current mode and order, then returns a copy of it.
    static TArray<Server_Info> Get_Servers();
    static int32 Get_Servers_Count();
    // Empties the list; starts nothing.
    static void Initialize_Session_Manager();
    // 1 by address, 2 by players count, any other value by name.
    static void Set_Sorting_Mode(int32 sorting_mode);
    // False when already advertising; the beacon first leaves about two seconds later.
    static bool Start_Advertiser(const FString& server_name, int32 players_count, int32 max_players_count);
    // False when already listening.
    static bool Start_Auditor();
    // False when not advertising.
    static bool Stop_Advertiser();
    // False when not listening.
    static bool Stop_Auditor();
    // Unsorted -> ascending -> descending -> ascending ...
    static void Switch_Sorting_Order();
    // Replaces the players count of the beacons sent from now on; false when not advertising.
    static bool Update_Advertiser(int32 players_count);

    // The current settings, for callers that show the list.
    static int32 Get_Sorting_Mode();
    static int32 Get_Sorting_Order();
};
