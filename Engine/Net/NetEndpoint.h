#pragma once
// INetEndpoint: one machine's end of the network, carrying messages of bytes. A server endpoint accepts
// many connections; a client endpoint has the one it opened to a server. Two transports implement it: the
// in-process network (many machines in one process) and UDP through ENet.
//
// Per connection there are two channels:
//   Reliable    every message arrives exactly once, in the order sent;
//   Unreliable  a message arrives at most once, or not at all, in any order.
// A connection's Disconnected event comes after every reliable message sent before the peer closed it.
//
// Time is an input: Poll and Flush take the transport's clock, seconds on one time base shared by every
// endpoint of an in-process network (the runtime's clock, not a world's time). The UDP transport keeps
// real time itself and ignores it.
//
// A frame on a machine: Poll (collect what has arrived), then Send as the frame goes, then Flush (hand
// what was sent to the network). Nothing goes out before Flush.

#include "Core/Array.h"
#include "Core/String.h"
#include "Net/NetRejectCounters.h"

#include <span>

// Names one connection of an endpoint; ids are handed out from 1 and never reused by that endpoint.
using FConnectionId = uint32;
inline constexpr FConnectionId InvalidConnectionId = 0;

enum class EMessageChannel : uint8
{
    Reliable = 0,
    Unreliable = 1,
};
inline constexpr int32 MessageChannelCount = 2;

enum class ETransportEventType : uint8
{
    // A connection is open: on a server, a client joined; on a client, the server accepted it.
    Connected,
    // A connection is gone (see Reason); its id sends nothing more.
    Disconnected,
    // A message arrived on a connection.
    Message,
};

enum class EDisconnectReason : uint8
{
    None,
    // The peer closed the connection (or its endpoint went away).
    Closed,
    // The peer was silent for longer than the timeout.
    TimedOut,
    // The connection never opened: nobody listens at the address, or the server turned it away.
    ConnectFailed,
};

struct FTransportEvent
{
    ETransportEventType Type = ETransportEventType::Message;
    FConnectionId Connection = InvalidConnectionId;
    EMessageChannel Channel = EMessageChannel::Reliable;
    EDisconnectReason Reason = EDisconnectReason::None;
    TArray<uint8> Bytes;
};

// Payload traffic of an endpoint or of one connection (transport headers not included).
struct FNetStats
{
    uint64 MessagesSent = 0;
    uint64 BytesSent = 0;
    uint64 MessagesReceived = 0;
    uint64 BytesReceived = 0;
};

class INetEndpoint
{
public:
    // Largest message either transport carries, in bytes.
    static constexpr int32 MaxMessageBytes = 1 << 20;

    virtual ~INetEndpoint() = default;

    virtual bool IsServer() const = 0;

    // Queues a message for Flush. False when the connection is not open, or the message is larger than
    // MaxMessageBytes; nothing is sent then.
    virtual bool Send(FConnectionId Connection, EMessageChannel Channel, std::span<const uint8> Bytes) = 0;
    // Appends to Events what has arrived by Now, in arrival order.
    virtual void Poll(double Now, TArray<FTransportEvent>& Events) = 0;
    // Hands what was sent since the last flush to the network, stamped with Now.
    virtual void Flush(double Now) = 0;
    // Closes a connection: what was sent on it before still goes out, then the peer sees it close. No
    // event is raised here for it, and its id sends nothing more.
    virtual void Disconnect(FConnectionId Connection) = 0;

    // Open connections, in the order they opened.
    virtual TArray<FConnectionId> GetConnections() const = 0;
    virtual bool IsConnected(FConnectionId Connection) const = 0;
    // The peer's address as a log would print it ("client1", "127.0.0.1:51234"); empty when unknown.
    virtual FString GetRemoteAddress(FConnectionId Connection) const = 0;

    // The bytes sent on a connection that have not reached its peer yet (over UDP: not acknowledged, in
    // flight or waiting for their turn); 0 for a connection that is not open. A peer that reads slower
    // than it is sent to makes this grow.
    virtual size_t GetQueuedBytes(FConnectionId Connection) const = 0;

    virtual FNetStats GetStats() const = 0;
    // Zero for a connection this endpoint never had.
    virtual FNetStats GetConnectionStats(FConnectionId Connection) const = 0;
    virtual const FNetRejectCounters& GetRejectCounters() const = 0;
};
