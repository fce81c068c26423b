#pragma once
// Socket creation shared by Socket and Async_Socket: the same calls, the same reports.

#include "Session_Finder/Socket/Socket_Type.h"

// An IPv4 stream socket for TCP, a datagram socket for anything else; -1 (reported) on failure.
int Open_Socket(Socket_Type Type);
// Turns Nagle's algorithm off on a stream socket; a failure is reported.
void Set_No_Delay(int Handle);
