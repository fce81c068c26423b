#pragma once
// A plain blocking IPv4 socket that sends whole packets as datagrams. It owns its system handle.

#include "Session_Finder/Socket/Socket_Type.h"

class Packet;
class Socket_Address;

class Socket
{
public:
    // Creates the socket; for TCP, No_Delay turns Nagle's algorithm off (ignored for UDP). The socket is
    // not bound: the system picks the source port at the first send. Failures are reported, not thrown.
    Socket(Socket_Type Type, bool No_Delay);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Sends the packet, header included, as one datagram of the header's length.
    void send_to(const Packet& Message, const Socket_Address& Destination);

    Socket_Type type() const { return Type; }
    int handle() const { return Handle; }

private:
    Socket_Type Type;
    int Handle = -1;
};
