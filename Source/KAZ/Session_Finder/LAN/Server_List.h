#pragma once
// The discovered matches, one entry per sender address, with the lock that serialises the auditor's
// worker (datagrams, expiry) and the game thread (sorted copy, count, clear).

#include "Core/Array.h"
#include "Session_Finder/LAN/Server_Info.h"
#include "Session_Finder/Socket/Datagram_Handler.h"

#include <mutex>

class Server_List : public Datagram_Handler
{
public:
    static constexpr float Entry_Lifetime = 3.0f;
    static constexpr float Expiry_Step = 0.1f;
    // Anyone on the segment can send to the port, so the list is bounded: a new sender arriving at a
    // full list takes the place of the entry heard from longest ago.
    static constexpr int32 Max_Entries = 512;

    // Sorting modes: by address, by players count; any other value sorts by name.
    static constexpr int32 Sort_By_Address = 1;
    static constexpr int32 Sort_By_Players = 2;
    // Sorting orders.
    static constexpr int32 Unsorted = 0;
    static constexpr int32 Ascending = 1;
    static constexpr int32 Descending = 2;

    // Creates or refreshes the sender's entry from a beacon. Any datagram does: fields that run past
    // the bytes received read as empty or 0. A full list first drops its oldest-heard entry.
    void on_datagram(Packet& Message, const Socket_Address& Sender) override;

    // Takes one step off every timer and removes the entries whose time is up.
    void expire_pass();

    // Sorts the list itself by the mode (unless the order is Unsorted), reverses it for Descending,
    // and returns a copy: the shared list stays in that order until new entries arrive.
    TArray<Server_Info> sorted_copy(int32 Sorting_Mode, int32 Sorting_Order);

    int32 count() const;
    // Removes every entry and releases the memory.
    void clear();

    // Case-insensitive order of names: code unit by code unit through towlower, a prefix first.
    static bool Name_Less(const FString& Left, const FString& Right);

private:
    mutable std::mutex List_Lock;
    TArray<Server_Info> Servers;
};
