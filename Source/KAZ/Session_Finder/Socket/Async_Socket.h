#pragma once
// A non-blocking socket driven by passes of event handling: each poll waits at most its timeout for the
// selected events and handles each kind at most once, so one pass takes at most one datagram. Received
// datagrams go to the handler. It owns its system handle and its receive buffer.

#include "Session_Finder/Socket/Packet.h"
#include "Session_Finder/Socket/Socket_Address.h"
#include "Session_Finder/Socket/Socket_Event.h"
#include "Session_Finder/Socket/Socket_Type.h"

class Datagram_Handler;

class Async_Socket
{
public:
    // Creates the socket and makes it non-blocking; failures are reported, not thrown.
    Async_Socket(Socket_Type Type, uint8 Events, bool No_Delay);
    ~Async_Socket();
    Async_Socket(const Async_Socket&) = delete;
    Async_Socket& operator=(const Async_Socket&) = delete;

    // A multicast IPv4 address binds the wildcard address on its port, with address reuse so several
    // listeners can share the port, and joins the group on the default interface. Any other address is
    // bound as it is.
    void bind(const Socket_Address& Address);

    // One pass of event handling, waiting at most Timeout_Milliseconds. True when a datagram was taken.
    bool poll(int32 Timeout_Milliseconds);

    // Passes without waiting until no datagram is left or Max_Datagrams were taken; returns how many.
    int32 drain(int32 Max_Datagrams);

    // Takes one waiting datagram into the inbox and hands it to the handler.
    void receive();

    // The object whose receive runs when a datagram is waiting; the auditor points it at the socket.
    void set_owner(Async_Socket* New_Owner) { Owner = New_Owner; }
    void set_handler(Datagram_Handler* New_Handler) { Handler = New_Handler; }

    Socket_Type type() const { return Type; }
    int handle() const { return Handle; }
    bool connected() const { return Connected; }
    const Socket_Address& sender() const { return Sender; }

private:
    void close_handle();

    Socket_Type Type;
    uint8 Events;
    Async_Socket* Owner = nullptr;
    int Handle = -1;
    bool Connected = false;
    Socket_Address Sender;
    Packet Inbox{16};
    Datagram_Handler* Handler = nullptr;
};
