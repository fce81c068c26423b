#pragma once
// The one place every failing socket call of the session finder goes through. It composes a diagnostic
// from the thread's last system error and the failing call's source location, and hands it to
// Socket_Error_Log; the caller then carries on as if the call had succeeded.

#include "Core/Types.h"

#include <source_location>
#include <string>

// Composes the text for an error code: "Error #<code> - <system text>\nFile \"<file>\" at line <line>".
std::string Compose_Socket_Error(int Code, const char* File, uint32 Line);

// Reports errno unless it only says that a non-blocking call would have had to wait.
void Report_Socket_Error(const char* File, uint32 Line);

inline void Report_Socket_Error(std::source_location Where = std::source_location::current())
{
    Report_Socket_Error(Where.file_name(), static_cast<uint32>(Where.line()));
}
