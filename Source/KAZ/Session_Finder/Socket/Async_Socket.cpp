/*
 * Wraps a non-blocking system socket that is polled on demand and passes what it receives to a
 * handler. The event mask given at construction decides what poll waits for and reacts to; drain
 * repeats poll, poll calls receive on Owner, and receive fills Inbox and Sender before calling
 * Handler. Both are reused, so the next datagram overwrites what the handler was shown.
 */
#include "Session_Finder/Socket/Async_Socket.h"

#include "Session_Finder/Socket/Datagram_Handler.h"
#include "Session_Finder/Socket/Open_Socket.h"
#include "Session_Finder/Socket/Report_Socket_Error.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

Async_Socket::Async_Socket(Socket_Type Type, uint8 Events, bool No_Delay) : Type(Type), Events(Events)
{
    Handle = Open_Socket(Type);
    // F_SETFL replaces the whole set of status flags, so the current ones are read first and kept.
    const int Flags = fcntl(Handle, F_GETFL, 0);
    if (Flags == -1 || fcntl(Handle, F_SETFL, Flags | O_NONBLOCK) == -1)
    {
        Report_Socket_Error();
    }
    if (Type == Socket_Type::TCP && No_Delay)
    {
        Set_No_Delay(Handle);
    }
}

Async_Socket::~Async_Socket()
{
    if (Handle != -1)
    {
        close_handle();
    }
}

void Async_Socket::close_handle()
{
    if (close(Handle) != 0)
    {
        Report_Socket_Error();
    }
    // poll can close the socket before the destructor runs; -1 keeps the destructor from closing a
    // descriptor number the system may have handed out again.
    Handle = -1;
}

void Async_Socket::bind(const Socket_Address& Address)
{
    if (!Address.is_multicast())
    {
        if (::bind(Handle, Address.system_address(), Address.length()) != 0)
        {
            Report_Socket_Error();
        }
        return;
    }

    // The results of the two options are not examined: a listener that cannot share the port or join
    // the group simply hears nothing.
    const int Reuse = 1;
    // This has to precede bind, which is when the system decides whether the port may be shared.
    setsockopt(Handle, SOL_SOCKET, SO_REUSEADDR, &Reuse, sizeof(Reuse));
    // The wildcard takes only the port from the group's address; the group itself comes in through
    // the membership below.
    const Socket_Address Wildcard(Address.port());
    if (::bind(Handle, Wildcard.system_address(), Wildcard.length()) != 0)
    {
        Report_Socket_Error();
    }
    ip_mreq Membership{};
    // to_int gives host byte order, while ip_mreq holds network order.
    Membership.imr_multiaddr.s_addr = htonl(Address.to_int());
    Membership.imr_interface.s_addr = htonl(INADDR_ANY);
    setsockopt(Handle, IPPROTO_IP, IP_ADD_MEMBERSHIP, &Membership, sizeof(Membership));
}

// Returns true only after calling receive, so readiness to write or connect alone gives false and
// ends a drain.
bool Async_Socket::poll(int32 Timeout_Milliseconds)
{
    pollfd Waited{};
    Waited.fd = Handle;
    if (Events & (Socket_Event::Read | Socket_Event::Accept))
    {
        Waited.events |= POLLIN;
    }
    if (Events & (Socket_Event::Write | Socket_Event::Connect))
    {
        Waited.events |= POLLOUT;
    }
    // Covers both a timeout (0) and a failed poll (-1).
    if (::poll(&Waited, 1, Timeout_Milliseconds) <= 0)
    {
        return false;
    }

    if ((Events & Socket_Event::Connect) && !Connected && (Waited.revents & (POLLOUT | POLLERR | POLLHUP)))
    {
        int Error = 0;
        socklen_t Error_Length = sizeof(Error);
        // A failed connect also wakes the poll, so only SO_ERROR tells success from failure.
        getsockopt(Handle, SOL_SOCKET, SO_ERROR, &Error, &Error_Length);
        if (Error != 0)
        {
            close_handle();
            return false;
        }
        Connected = true;
    }
    if ((Events & Socket_Event::Close) && (Waited.revents & POLLHUP))
    {
        close_handle();
        Connected = false;
    }
    if ((Events & Socket_Event::Read) && (Waited.revents & POLLIN) && Owner != nullptr)
    {
        Owner->receive();
        return true;
    }
    return false;
}

int32 Async_Socket::drain(int32 Max_Datagrams)
{
    int32 Taken = 0;
    // A zero timeout never blocks, and the bound is tested first: with 300 datagrams waiting and a
    // bound of 256, 44 stay queued for the next call.
    while (Taken < Max_Datagrams && poll(0))
    {
        ++Taken;
    }
    return Taken;
}

void Async_Socket::receive()
{
    // On this system the count is the size of the next datagram, so one receive takes it whole.
    int Waiting = 0;
    if (ioctl(Handle, FIONREAD, &Waiting) != 0)
    {
        Report_Socket_Error();
        Waiting = 0;
    }
    uint8* Buffer = Inbox.reserve_for_receive(Waiting);
    // recvfrom overwrites this with the actual address size, so it is set to the full capacity for
    // each call.
    socklen_t Sender_Length = Socket_Address::Storage_Length;
    const ssize_t Received = recvfrom(Handle, Buffer, static_cast<size_t>(Inbox.length()), 0,
                                      Sender.system_address(), &Sender_Length);
    if (Received < 0)
    {
        Report_Socket_Error();
    }
    Inbox.set_received(Received < 0 ? 0 : static_cast<int32>(Received));
    // Rewinds the packet so the handler reads from its first byte, not from where reading the
    // previous datagram stopped.
    Inbox.set_cursor(0);
    if (Handler != nullptr)
    {
        Handler->on_datagram(Inbox, Sender);
    }
}
