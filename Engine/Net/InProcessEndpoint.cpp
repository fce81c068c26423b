/*
 * Turns lossy, reordering links into numbered connections that deliver reliable data in order and
 * unreliable data at most once. Sending and disconnecting only queue datagrams; Flush hands them
 * to the outgoing links, so nothing leaves between flushes. Poll pulls arrivals through Receive,
 * which sorts out order and copies, and then Handle, which moves the connection's state and emits
 * the events. A closed connection stays listed until its queue is empty, and its statistics are
 * set aside before it is removed. The user must therefore keep calling both Poll and Flush.
 */
#include "Net/InProcessEndpoint.h"

#include <algorithm>
#include <cassert>

FInProcessEndpoint::FInProcessEndpoint(FString InLocalName, std::shared_ptr<FInProcessDirectory> InDirectory)
    : bServer(true), LocalName(std::move(InLocalName)), Directory(std::move(InDirectory))
{
    // The directory holds a raw pointer, so the name must be free here and the destructor must
    // take the entry out again.
    assert(Directory && !Directory->contains(LocalName));
    (*Directory)[LocalName] = this;
}

FInProcessEndpoint::FInProcessEndpoint(FString InLocalName, FString ServerName,
                                       std::shared_ptr<INetLink> Outgoing, std::shared_ptr<INetLink> Incoming)
    : bServer(false), LocalName(std::move(InLocalName))
{
    auto Connection = std::make_unique<FConnection>();
    // The id is given before the links are checked, so a failed attempt can still be reported
    // under it.
    Connection->Id = NextId++;
    Connection->RemoteName = std::move(ServerName);
    if (Outgoing && Incoming)
    {
        Connection->Outgoing = std::move(Outgoing);
        Connection->Incoming = std::move(Incoming);
        // Connect takes reliable sequence 0, so the server handles it before any reliable message.
        // It leaves with the first Flush.
        Queue(*Connection, FLinkDatagram::EKind::Connect, EMessageChannel::Reliable, {});
    }
    else
    {
        bConnectFailedPending = true;
    }
    Connections.push_back(std::move(Connection));
}

FInProcessEndpoint::~FInProcessEndpoint()
{
    // A connection already closed by Disconnect still has its Close queued if no Flush followed;
    // it gets no second one, but is flushed like the others. LastNow stands in for the time, since
    // a destructor is given none.
    for (const std::unique_ptr<FConnection>& Connection : Connections)
    {
        if (Connection->State != FConnection::EState::Closed && Connection->Outgoing)
        {
            Queue(*Connection, FLinkDatagram::EKind::Close, EMessageChannel::Reliable, {});
        }
        FlushConnection(*Connection, LastNow);
    }
    // Only a server was given a directory; for a client the pointer is null.
    if (Directory)
    {
        Directory->erase(LocalName);
    }
}

void FInProcessEndpoint::AddIncoming(FString RemoteName, std::shared_ptr<INetLink> Outgoing,
                                     std::shared_ptr<INetLink> Incoming)
{
    assert(bServer);
    // The id stays InvalidConnectionId until Connect arrives, so until then the user can neither
    // see nor address this connection.
    auto Connection = std::make_unique<FConnection>();
    Connection->RemoteName = std::move(RemoteName);
    Connection->Outgoing = std::move(Outgoing);
    Connection->Incoming = std::move(Incoming);
    Connections.push_back(std::move(Connection));
}

void FInProcessEndpoint::Queue(FConnection& Connection, FLinkDatagram::EKind Kind, EMessageChannel Channel,
                               TArray<uint8> Bytes)
{
    FLinkDatagram Datagram;
    Datagram.Kind = Kind;
    Datagram.Channel = Channel;
    // Each channel counts on its own. Control datagrams share the reliable count with messages,
    // which is what puts a Close behind every reliable message queued before it.
    Datagram.Sequence = Connection.NextSequence[static_cast<int32>(Channel)]++;
    Datagram.Bytes = std::move(Bytes);
    Connection.Queued.push_back(std::move(Datagram));
}

bool FInProcessEndpoint::Send(FConnectionId Id, EMessageChannel Channel, std::span<const uint8> Bytes)
{
    FConnection* Connection = FindOpen(Id);
    // The channel is checked because Queue uses it as an array index. A message of exactly
    // MaxMessageBytes is still accepted, and so is an empty one.
    if (Connection == nullptr || static_cast<int32>(Channel) >= MessageChannelCount ||
        Bytes.size() > static_cast<size_t>(MaxMessageBytes))
    {
        return false;
    }
    Queue(*Connection, FLinkDatagram::EKind::Message, Channel, TArray<uint8>(Bytes.begin(), Bytes.end()));
    // Counted when queued, not when flushed, and for payload only: Connect, Accept and Close never
    // show up in the statistics.
    for (FNetStats* Counted : {&Stats, &Connection->Stats})
    {
        ++Counted->MessagesSent;
        Counted->BytesSent += Bytes.size();
    }
    return true;
}

void FInProcessEndpoint::Poll(double Now, TArray<FTransportEvent>& Events)
{
    LastNow = std::max(LastNow, Now);
    for (const std::unique_ptr<FConnection>& Connection : Connections)
    {
        // Set only for a client made without links. The event waits for a Poll because the
        // constructor has no event list to write to.
        if (bConnectFailedPending && Connection->State == FConnection::EState::Opening)
        {
            bConnectFailedPending = false;
            Connection->State = FConnection::EState::Closed;
            Events.push_back({ETransportEventType::Disconnected,
                              Connection->Id,
                              EMessageChannel::Reliable,
                              EDisconnectReason::ConnectFailed,
                              {}});
            continue;
        }
        if (Connection->State == FConnection::EState::Closed || !Connection->Incoming)
        {
            continue;
        }
        TArray<FLinkDatagram>& Arrived = ArrivedScratch;
        // The scratch array is shared by all connections, so it must be emptied before each link
        // fills it.
        Arrived.clear();
        Connection->Incoming->Receive(Now, Arrived);
        for (FLinkDatagram& Datagram : Arrived)
        {
            if (Connection->State == FConnection::EState::Closed)
            {
                break; // what follows a close belongs to nobody
            }
            Receive(*Connection, std::move(Datagram), Events);
        }
    }
    std::erase_if(Connections,
                  [this](const std::unique_ptr<FConnection>& Connection)
                  {
                      // After Disconnect the Close may still be queued. Removing the connection
                      // now would lose it, and the peer would never learn of the end, so it stays
                      // until Flush.
                      const bool bGone =
                          Connection->State == FConnection::EState::Closed && Connection->Queued.empty();
                      if (bGone && Connection->Id != InvalidConnectionId)
                      {
                          ClosedStats.Add(Connection->Id, Connection->Stats);
                      }
                      return bGone;
                  });
}

void FInProcessEndpoint::Receive(FConnection& Connection, FLinkDatagram Datagram,
                                 TArray<FTransportEvent>& Events)
{
    if (Datagram.Channel == EMessageChannel::Unreliable)
    {
        if (AcceptUnreliable(Connection, Datagram.Sequence))
        {
            Handle(Connection, Datagram, Events);
        }
        return;
    }
    // Below NextReliable means already handled; in the map means already waiting. Either way it is
    // a copy.
    if (Datagram.Sequence < Connection.NextReliable || Connection.EarlyReliable.contains(Datagram.Sequence))
    {
        Rejects.Add(ENetReject::DuplicateMessage);
        return;
    }
    // With 5 due, an arriving 7 is held here. When 5 comes it is handled, the loop below finds no
    // 6 and stops; when 6 comes, 7 follows in the same call.
    if (Datagram.Sequence > Connection.NextReliable)
    {
        Connection.EarlyReliable.emplace(Datagram.Sequence, std::move(Datagram));
        return;
    }
    Handle(Connection, Datagram, Events);
    ++Connection.NextReliable;
    // Whatever came early and is now due follows at once.
    for (auto Due = Connection.EarlyReliable.find(Connection.NextReliable);
         Due != Connection.EarlyReliable.end() && Connection.State != FConnection::EState::Closed;
         Due = Connection.EarlyReliable.find(Connection.NextReliable))
    {
        // The entry is moved out and erased before it is handled, because handling a Close clears
        // the whole map and would leave Due dangling.
        FLinkDatagram Early = std::move(Due->second);
        Connection.EarlyReliable.erase(Due);
        Handle(Connection, Early, Events);
        ++Connection.NextReliable;
    }
}

bool FInProcessEndpoint::AcceptUnreliable(FConnection& Connection, uint64 Sequence)
{
    if (!Connection.bAnyUnreliable || Sequence > Connection.HighestUnreliable)
    {
        // The first sequence has no predecessor to record; 65 makes the steps below clear the mask
        // and set no bit.
        const uint64 Shift = Connection.bAnyUnreliable ? Sequence - Connection.HighestUnreliable : 65;
        // Bit k of UnreliableSeen stands for sequence HighestUnreliable - 1 - k.
        Connection.UnreliableSeen = Shift >= 64 ? 0 : Connection.UnreliableSeen << Shift;
        // The old highest becomes a bit of the mask. Going from 10 to 13, Shift is 3 and bit 2 is
        // set, which stands for 13 - 1 - 2 = 10. At exactly 64 the old mask is gone but bit 63
        // still records it. Shifting a 64-bit value by 64 or more is undefined, hence the separate
        // case above.
        if (Shift <= 64)
        {
            Connection.UnreliableSeen |= 1ull << (Shift - 1);
        }
        Connection.HighestUnreliable = Sequence;
        Connection.bAnyUnreliable = true;
        return true;
    }
    if (Sequence == Connection.HighestUnreliable)
    {
        Rejects.Add(ENetReject::DuplicateMessage);
        return false;
    }
    const uint64 Behind = Connection.HighestUnreliable - Sequence;
    // Too old for the mask to tell whether it was seen, so it is refused rather than risk
    // delivering it twice.
    if (Behind > 64)
    {
        Rejects.Add(ENetReject::StaleMessage);
        return false;
    }
    // With 10 the highest, a late 8 is 2 behind and tests bit 1. If new, it is delivered although
    // 10 went first: this channel prevents copies, not reordering.
    const uint64 Bit = 1ull << (Behind - 1);
    if ((Connection.UnreliableSeen & Bit) != 0)
    {
        Rejects.Add(ENetReject::DuplicateMessage);
        return false;
    }
    Connection.UnreliableSeen |= Bit;
    return true;
}

void FInProcessEndpoint::Handle(FConnection& Connection, FLinkDatagram& Datagram,
                                TArray<FTransportEvent>& Events)
{
    using EState = FConnection::EState;
    // A datagram that does not fit the role or state is ignored, yet its reliable sequence still
    // counts as handled, so the stream moves on.
    switch (Datagram.Kind)
    {
    case FLinkDatagram::EKind::Connect:
        if (bServer && Connection.State == EState::Opening)
        {
            Connection.Id = NextId++;
            Connection.State = EState::Open;
            // The server counts as open at once and may send right away. Accept is already queued,
            // so reliable messages stay behind it.
            Queue(Connection, FLinkDatagram::EKind::Accept, EMessageChannel::Reliable, {});
            Events.push_back({ETransportEventType::Connected,
                              Connection.Id,
                              EMessageChannel::Reliable,
                              EDisconnectReason::None,
                              {}});
        }
        break;
    case FLinkDatagram::EKind::Accept:
        if (!bServer && Connection.State == EState::Opening)
        {
            Connection.State = EState::Open;
            Events.push_back({ETransportEventType::Connected,
                              Connection.Id,
                              EMessageChannel::Reliable,
                              EDisconnectReason::None,
                              {}});
        }
        break;
    case FLinkDatagram::EKind::Message:
        // An unreliable message can overtake the Accept; the client is then still opening and
        // drops it.
        if (Connection.State == EState::Open)
        {
            for (FNetStats* Counted : {&Stats, &Connection.Stats})
            {
                ++Counted->MessagesReceived;
                Counted->BytesReceived += Datagram.Bytes.size();
            }
            Events.push_back({ETransportEventType::Message, Connection.Id, Datagram.Channel,
                              EDisconnectReason::None, std::move(Datagram.Bytes)});
        }
        break;
    case FLinkDatagram::EKind::Close:
        // A server connection that closes before its Connect was handled has no id and was never
        // announced, so it ends without an event.
        if (Connection.Id != InvalidConnectionId)
        {
            const EDisconnectReason Reason = Connection.State == EState::Open
                                                 ? EDisconnectReason::Closed
                                                 : EDisconnectReason::ConnectFailed;
            Events.push_back(
                {ETransportEventType::Disconnected, Connection.Id, EMessageChannel::Reliable, Reason, {}});
        }
        Connection.State = EState::Closed;
        // Unsent data has no receiver any more, and an empty queue lets the Poll in progress
        // remove the connection.
        Connection.Queued.clear();
        Connection.EarlyReliable.clear();
        break;
    }
}

void FInProcessEndpoint::Flush(double Now)
{
    LastNow = std::max(LastNow, Now);
    for (const std::unique_ptr<FConnection>& Connection : Connections)
    {
        // LastNow never runs backwards, so neither do the send times the links are given.
        FlushConnection(*Connection, LastNow);
    }
    std::erase_if(Connections,
                  [this](const std::unique_ptr<FConnection>& Connection)
                  {
                      // The queues were just emptied, so unlike in Poll the state alone decides.
                      const bool bGone = Connection->State == FConnection::EState::Closed;
                      if (bGone && Connection->Id != InvalidConnectionId)
                      {
                          ClosedStats.Add(Connection->Id, Connection->Stats);
                      }
                      return bGone;
                  });
}

void FInProcessEndpoint::FlushConnection(FConnection& Connection, double Now)
{
    // Null for a client made without links.
    if (Connection.Outgoing)
    {
        for (FLinkDatagram& Datagram : Connection.Queued)
        {
            Connection.Outgoing->Send(std::move(Datagram), Now);
        }
    }
    Connection.Queued.clear();
}

void FInProcessEndpoint::Disconnect(FConnectionId Id)
{
    FConnection* Connection = FindOpen(Id);
    if (Connection == nullptr)
    {
        return;
    }
    // Messages queued earlier go out ahead of the Close. The local user gets no Disconnected
    // event, and an attempt still opening is left alone because FindOpen does not return it.
    Queue(*Connection, FLinkDatagram::EKind::Close, EMessageChannel::Reliable, {});
    Connection->State = FConnection::EState::Closed;
}

FInProcessEndpoint::FConnection* FInProcessEndpoint::FindOpen(FConnectionId Id)
{
    for (const std::unique_ptr<FConnection>& Connection : Connections)
    {
        // Several server connections may share InvalidConnectionId while opening, so that id must
        // never match. The pointer returned holds only until a Poll or Flush removes the
        // connection.
        if (Connection->Id == Id && Id != InvalidConnectionId)
        {
            return Connection->State == FConnection::EState::Open ? Connection.get() : nullptr;
        }
    }
    return nullptr;
}

const FInProcessEndpoint::FConnection* FInProcessEndpoint::FindOpen(FConnectionId Id) const
{
    return const_cast<FInProcessEndpoint*>(this)->FindOpen(Id);
}

TArray<FConnectionId> FInProcessEndpoint::GetConnections() const
{
    TArray<FConnectionId> Open;
    for (const std::unique_ptr<FConnection>& Connection : Connections)
    {
        if (Connection->State == FConnection::EState::Open)
        {
            Open.push_back(Connection->Id);
        }
    }
    // The list is in the order connections were made, but a server numbers them as their Connects
    // arrive. If the second client's Connect comes first, the unsorted ids would read 2, 1.
    std::sort(Open.begin(), Open.end());
    return Open;
}

bool FInProcessEndpoint::IsConnected(FConnectionId Id) const
{
    return FindOpen(Id) != nullptr;
}

FString FInProcessEndpoint::GetRemoteAddress(FConnectionId Id) const
{
    const FConnection* Connection = FindOpen(Id);
    return Connection != nullptr ? Connection->RemoteName : FString();
}

size_t FInProcessEndpoint::GetQueuedBytes(FConnectionId Id) const
{
    const FConnection* Connection = FindOpen(Id);
    size_t Bytes = 0;
    if (Connection != nullptr)
    {
        for (const FLinkDatagram& Datagram : Connection->Queued)
        {
            Bytes += Datagram.Bytes.size();
        }
    }
    return Bytes;
}

FNetStats FInProcessEndpoint::GetConnectionStats(FConnectionId Id) const
{
    // Searches the list directly because FindOpen would hide a connection that is closed but not
    // yet removed, whose numbers are not in ClosedStats either.
    for (const std::unique_ptr<FConnection>& Connection : Connections)
    {
        if (Connection->Id == Id && Id != InvalidConnectionId)
        {
            return Connection->Stats;
        }
    }
    return ClosedStats.Find(Id);
}
