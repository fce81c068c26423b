#pragma once
// The LAN beacon: a UDP datagram sent to one multicast group every two seconds. Its layout, all
// integers little-endian int32: the packet header (total length 18 + N, two reserved bytes), N, the
// match name (N bytes of UTF-8, no terminator), the players count, the maximum players count.

#include "Core/String.h"
#include "Core/Types.h"

class Packet;

namespace Beacon
{
inline constexpr const char* Group = "226.162.53.46";
inline constexpr uint16 Port = 15502;

// The beacon for a match; the name goes through the game's code-unit UTF-8 conversion.
void Build(Packet& Into, const FString& Name, int32 Players_Count, int32 Max_Players_Count);
} // namespace Beacon
