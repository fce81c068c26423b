#pragma once
// Shows on standard error the socket errors the session finder has reported since the last call, one
// line each: "kaz: socket error: Message too long (Error #90)". The source file and line of the failing
// call are for the developer and show only when asked for (kaz --verbose).

#include <string>

// Set once, before a command runs.
void Show_Socket_Error_Sources(bool bShow);

void Show_Socket_Errors();

// The line shown for one composed report, without the "kaz: socket error: " prefix.
std::string Socket_Error_Line(const std::string& Report, bool bWith_Source);
