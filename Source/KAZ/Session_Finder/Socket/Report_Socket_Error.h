#pragma once
// The one place every failing socket call of the session finder goes through. It composes a diagnostic
// from the thread's last system error and the failing call's source location, and hands it to
// Socket_Error_Log; the caller then carries on as if the call had succeeded.

#include "Core/Types.h"

#include <string>

// Composes the text for an error code: "Error #<code> - <system text>\nFile \"<file>\" at line <line>".
std::string Compose_Socket_Error(int Code, const char* File, uint32 Line);

// Reports errno unless it only says that a non-blocking call would have had to wait. The defaults name
// the caller's place (the compiler's own builtins: every compiler the project builds with has them,
// where not every standard library has std::source_location for every compiler).
void Report_Socket_Error(const char* File = __builtin_FILE(), uint32 Line = __builtin_LINE());
