/*
 * Turns beacon datagrams into list entries, ages them and hands out sorted copies. A datagram
 * gives its sender's entry a full lifetime, the expiry pass counts it down, and sorting reorders
 * the shared array before it is copied. Every method that touches the list takes the lock itself,
 * and the mutex is not recursive, so none of them may call another while holding it.
 */
#include "Session_Finder/LAN/Server_List.h"

#include "Session_Finder/Socket/Packet.h"
#include "Session_Finder/Socket/Socket_Address.h"

#include <algorithm>
#include <cwctype>

namespace
{
// Beacon names are UTF-8, but the list keeps only their ASCII: the bytes up to the first zero, each
// byte from 0x80 up shown as "?".
FString Name_From_Beacon_Bytes(const std::string& Bytes)
{
    FString Name;
    for (const char Byte : Bytes)
    {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // pass the ASCII test below.
        const auto Unit = static_cast<uint8>(Byte);
        if (Unit == 0)
        {
            break;
        }
        Name += Unit < 0x80 ? static_cast<TCHAR>(Unit) : TCHAR(u'?');
    }
    return Name;
}

uint16 Lowered_Unit(const FString& Text, int32 Index)
{
    // The end of the string takes part as the value 0, so a prefix sorts first.
    if (Index >= Text.Len())
    {
        return 0;
    }
    return static_cast<uint16>(std::towlower(static_cast<wint_t>(Text[Index])));
}
} // namespace

bool Server_List::Name_Less(const FString& Left, const FString& Right)
{
    const int32 Longest = std::max(Left.Len(), Right.Len());
    // Index goes up to the longer length itself, so the end of a string is compared as well. "Kaz"
    // and "kaz1" match through index 2, then 0 against "1" puts "Kaz" first.
    for (int32 Index = 0; Index <= Longest; ++Index)
    {
        const uint16 Left_Unit = Lowered_Unit(Left, Index);
        const uint16 Right_Unit = Lowered_Unit(Right, Index);
        if (Left_Unit != Right_Unit)
        {
            return Left_Unit < Right_Unit;
        }
        // Both names ended together, so they are equal; std::sort needs false here to have a
        // strict ordering.
        if (Left_Unit == 0)
        {
            return false;
        }
    }
    return false;
}

void Server_List::on_datagram(Packet& Message, const Socket_Address& Sender)
{
    std::lock_guard<std::mutex> Guard(List_Lock);
    // The three reads must keep the beacon's field order, since each continues where the one
    // before it stopped.
    const std::string Name_Bytes = Message.read_string();
    const int32 Players_Count = Message.read_int32();
    const int32 Max_Players = Message.read_int32();

    Server_Info Received;
    Received.Name = Name_From_Beacon_Bytes(Name_Bytes);
    Received.Address = FString(Sender.to_text());
    Received.Address_as_int = Sender.to_int();
    Received.Players_count = Players_Count;
    Received.Max_players = Max_Players;
    Received.Timer = Entry_Lifetime;

    for (Server_Info& Known : Servers)
    {
        if (Known.Address_as_int == Received.Address_as_int)
        {
            Known = Received;
            return;
        }
    }
    if (Servers.Num() >= Max_Entries)
    {
        // The least time left is the longest since its last datagram; the first such entry goes.
        int32 Oldest = 0;
        for (int32 Index = 1; Index < Servers.Num(); ++Index)
        {
            if (Servers[Index].Timer < Servers[Oldest].Timer)
            {
                Oldest = Index;
            }
        }
        Servers.RemoveAt(Oldest);
    }
    Servers.Add(std::move(Received));
}

void Server_List::expire_pass()
{
    std::lock_guard<std::mutex> Guard(List_Lock);
    // Going backwards, a removal cannot make the loop skip an entry it has not yet visited.
    for (int32 Index = Servers.Num() - 1; Index >= 0; --Index)
    {
        // A lifetime of 3.0 lasts about 30 passes, roughly three seconds. Beacons two seconds
        // apart keep an entry alive, but one lost beacon leaves a four-second gap and the entry
        // disappears until the next arrives.
        Servers[Index].Timer -= Expiry_Step;
        if (Servers[Index].Timer <= 0.0f)
        {
            Servers.RemoveAt(Index);
        }
    }
}

TArray<Server_Info> Server_List::sorted_copy(int32 Sorting_Mode, int32 Sorting_Order)
{
    std::lock_guard<std::mutex> Guard(List_Lock);
    if (Sorting_Order != Unsorted)
    {
        switch (Sorting_Mode)
        {
        case Sort_By_Address:
            std::sort(Servers.begin(), Servers.end(),
                      [](const Server_Info& Left, const Server_Info& Right)
                      { return Left.Address_as_int < Right.Address_as_int; });
            break;
        case Sort_By_Players:
            std::sort(Servers.begin(), Servers.end(),
                      [](const Server_Info& Left, const Server_Info& Right)
                      { return Left.Players_count < Right.Players_count; });
            break;
        default:
            std::sort(Servers.begin(), Servers.end(),
                      [](const Server_Info& Left, const Server_Info& Right)
                      { return Name_Less(Left.Name, Right.Name); });
            break;
        }
        if (Sorting_Order == Descending)
        {
            // Entries with equal keys have no fixed order in either direction, because std::sort
            // is not stable.
            std::reverse(Servers.begin(), Servers.end());
        }
    }
    // The copy is made before Guard releases the lock, so the caller can read it while the worker
    // goes on changing the list.
    return Servers;
}

int32 Server_List::count() const
{
    std::lock_guard<std::mutex> Guard(List_Lock);
    return Servers.Num();
}

void Server_List::clear()
{
    std::lock_guard<std::mutex> Guard(List_Lock);
    Servers.Empty();
}
