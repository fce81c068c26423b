/*
 * Writes the fields in the order Server_List::on_datagram reads them, then replaces whatever Into
 * held with the result.
 */
#include "Session_Finder/LAN/Beacon.h"

#include "Session_Finder/Socket/Packet.h"
#include "Session_Finder/Utf16_To_Utf8.h"

void Beacon::Build(Packet& Into, const FString& Name, int32 Players_Count, int32 Max_Players_Count)
{
    Packet Beacon(16);
    Beacon.write_string(Utf16_To_Utf8(Name));
    Beacon.write_int32(Players_Count);
    Beacon.write_int32(Max_Players_Count);
    Into = Beacon;
}
