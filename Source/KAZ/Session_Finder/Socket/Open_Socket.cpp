/*
 * Opens IPv4 sockets and sets the no-delay option; failures are reported and the caller carries
 * on.
 */
#include "Session_Finder/Socket/Open_Socket.h"

#include "Session_Finder/Socket/Report_Socket_Error.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

int Open_Socket(Socket_Type Type)
{
    // SOCK_CLOEXEC marks the handle in the creating call, leaving no moment in which a program
    // launched from another thread could inherit it.
    const int Handle = Type == Socket_Type::TCP ? socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP)
                                                : socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (Handle == -1)
    {
        Report_Socket_Error();
    }
    return Handle;
}

void Set_No_Delay(int Handle)
{
    // POSIX systems take the option as an int; a one-byte value is refused.
    const int Enabled = 1;
    if (setsockopt(Handle, IPPROTO_TCP, TCP_NODELAY, &Enabled, sizeof(Enabled)) != 0)
    {
        Report_Socket_Error();
    }
}
