#pragma once
// FNetOutbox: the messages being built for one connection until the next flush, per channel: the one
// open, and those closed and ready. A message starts with the world's epoch and holds items until it
// reaches a soft limit (NetMessages.h writes both).

#include "Core/Array.h"
#include "Net/NetEndpoint.h"
#include "Net/NetMessages.h"
#include "Net/NetWriter.h"

class FNetOutbox
{
public:
    // Appends an item to the channel's open message, opening one under Epoch when none is.
    void Append(EMessageChannel Channel, uint16 Epoch, ENetItem Kind, std::span<const uint8> Bytes);
    // Closes the channel's open message, if any: what follows goes in a new one.
    void Close(EMessageChannel Channel);
    // Closes every open message and hands the ready ones to the endpoint (logging any it refuses, with the
    // connection's address).
    void Send(INetEndpoint& Endpoint, FConnectionId Connection, const FString& RemoteAddress);

private:
    // The buffers stay from flush to flush (a sent one becomes the room of a later one), so that building
    // messages allocates nothing once they have grown to the traffic's size.
    FNetWriter Pending[MessageChannelCount];
    TArray<FNetWriter> Ready[MessageChannelCount];
    size_t NumReady[MessageChannelCount] = {};
};
