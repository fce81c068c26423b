#pragma once
// One discovered LAN match.

#include "Core/String.h"
#include "Core/Types.h"

struct Server_Info
{
    FString Name;
    // The sender's address as text; for IPv4 dotted decimal without port.
    FString Address;
    // The sender's IPv4 address in host byte order (0 for other families); the key of the list.
    uint32 Address_as_int = 0;
    int32 Players_count = 0;
    int32 Max_players = 0;
    // Seconds left before the entry expires.
    float Timer = 0.0f;
};
