#pragma once
// INetLink: a one-way pipe of datagrams between two in-process endpoints, with time. FDirectLink delivers
// at once; FNetSimulator wraps a link to delay, jitter, lose and duplicate what crosses it.

#include "Core/Array.h"
#include "Net/NetEndpoint.h"

struct FLinkDatagram
{
    enum class EKind : uint8
    {
        // Opens the connection (client to server), then its answer (server to client).
        Connect,
        Accept,
        Message,
        // Closes the connection; follows every reliable message sent before it.
        Close,
    };

    EKind Kind = EKind::Message;
    // Connect, Accept and Close travel on the reliable channel.
    EMessageChannel Channel = EMessageChannel::Reliable;
    // Per connection, direction and channel, from 0: lets the receiver put the stream back in order and
    // drop copies.
    uint64 Sequence = 0;
    TArray<uint8> Bytes;
};

class INetLink
{
public:
    virtual ~INetLink() = default;
    // Puts a datagram on the link at time Now.
    virtual void Send(FLinkDatagram Datagram, double Now) = 0;
    // Appends to Out, in arrival order, the datagrams that have arrived by Now.
    virtual void Receive(double Now, TArray<FLinkDatagram>& Out) = 0;
};
