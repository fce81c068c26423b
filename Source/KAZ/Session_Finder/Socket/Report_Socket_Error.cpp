#include "Session_Finder/Socket/Report_Socket_Error.h"

#include "Session_Finder/Socket/Socket_Error_Log.h"

#include <cerrno>
#include <cstring>

namespace
{
// strerror_r comes in two shapes (XSI returns int, GNU returns the text); both overloads below accept
// what the one this library declares gives back.
[[maybe_unused]] const char* Message_From(int Result, const char* Buffer)
{
    return Result == 0 ? Buffer : "Unknown error";
}
[[maybe_unused]] const char* Message_From(const char* Result, const char*)
{
    return Result != nullptr ? Result : "Unknown error";
}
} // namespace

std::string Compose_Socket_Error(int Code, const char* File, uint32 Line)
{
    char Buffer[512] = {};
    const char* Message = Message_From(strerror_r(Code, Buffer, sizeof(Buffer) - 1), Buffer);

    std::string Text = "Error #";
    Text += std::to_string(static_cast<unsigned>(Code));
    Text += " - ";
    Text += Message;
    // System message texts of the other platform end with a line break, so the file part starts a new
    // line; strerror's texts do not, so the break is added here.
    Text += "\nFile \"";
    Text += File;
    Text += "\" at line ";
    Text += std::to_string(Line);
    return Text;
}

void Report_Socket_Error(const char* File, uint32 Line)
{
    const int Code = errno;
    if (Code == EAGAIN || Code == EWOULDBLOCK)
    {
        return;
    }
    Socket_Error_Log::Get().add(Compose_Socket_Error(Code, File, Line));
    errno = Code;
}
