#include "Session_Finder/Socket/Socket.h"

#include "Session_Finder/Socket/Open_Socket.h"
#include "Session_Finder/Socket/Packet.h"
#include "Session_Finder/Socket/Report_Socket_Error.h"
#include "Session_Finder/Socket/Socket_Address.h"

#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

Socket::Socket(Socket_Type Type, bool No_Delay) : Type(Type)
{
    Handle = Open_Socket(Type);
    if (Type == Socket_Type::TCP && No_Delay)
    {
        Set_No_Delay(Handle);
    }
}

Socket::~Socket()
{
    if (Handle != -1 && close(Handle) != 0)
    {
        Report_Socket_Error();
    }
}

void Socket::send_to(const Packet& Message, const Socket_Address& Destination)
{
    // The length field of a packet we built is its length; the clamp only keeps a damaged field from
    // sending bytes past the buffer.
    const int32 Count = std::clamp(Message.length(), 0, Message.capacity());
    if (sendto(Handle, Message.data(), static_cast<size_t>(Count), 0, Destination.system_address(),
               Destination.length()) < 0)
    {
        Report_Socket_Error();
    }
}
