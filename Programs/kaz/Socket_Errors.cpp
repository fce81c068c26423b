/*
 * Empties the shared socket error log onto standard error, one line per report.
 */
#include "Socket_Errors.h"

#include "Session_Finder/Socket/Socket_Error_Log.h"

#include <fmt/core.h>

void Show_Socket_Errors()
{
    for (const std::string& Report : Socket_Error_Log::Get().take_all())
    {
        fmt::print(stderr, "kaz: socket error: {}\n", Report);
    }
}
