#pragma once
// FInProcessEndpoint: a machine's endpoint on an FInProcessNetwork. Its connections are pairs of links
// (one each way) shared with the peer's endpoint, so either side may go away first.
//
// The receiving side restores each connection's reliable stream from sequence numbers (copies dropped,
// early arrivals held until their turn) and drops copies of unreliable messages, so the user sees exactly
// once and at most once whatever the links do.

#include "Net/ClosedConnectionStats.h"
#include "Net/NetEndpoint.h"
#include "Net/NetLink.h"

#include <map>
#include <memory>

class FInProcessEndpoint;
// Listening endpoints by address, shared by a network and the endpoints it made.
using FInProcessDirectory = std::map<FString, FInProcessEndpoint*>;

class FInProcessEndpoint final : public INetEndpoint
{
public:
    // A server listening at LocalName, listed in Directory while it lives.
    FInProcessEndpoint(FString LocalName, std::shared_ptr<FInProcessDirectory> Directory);
    // A client named LocalName, opening a connection to ServerName over the given links; with null links
    // the connection fails at the first Poll.
    FInProcessEndpoint(FString LocalName, FString ServerName, std::shared_ptr<INetLink> Outgoing,
                       std::shared_ptr<INetLink> Incoming);
    // Closes every connection: the peers see them close after what was already sent.
    ~FInProcessEndpoint() override;

    // On a server: a client's links; the connection opens when its Connect datagram arrives.
    void AddIncoming(FString RemoteName, std::shared_ptr<INetLink> Outgoing,
                     std::shared_ptr<INetLink> Incoming);

    bool IsServer() const override { return bServer; }
    bool Send(FConnectionId Connection, EMessageChannel Channel, std::span<const uint8> Bytes) override;
    void Poll(double Now, TArray<FTransportEvent>& Events) override;
    void Flush(double Now) override;
    void Disconnect(FConnectionId Connection) override;
    TArray<FConnectionId> GetConnections() const override;
    bool IsConnected(FConnectionId Connection) const override;
    FString GetRemoteAddress(FConnectionId Connection) const override;
    // What was sent since the last flush: the links carry the rest without a limit of rate.
    size_t GetQueuedBytes(FConnectionId Connection) const override;
    FNetStats GetStats() const override { return Stats; }
    FNetStats GetConnectionStats(FConnectionId Connection) const override;
    const FNetRejectCounters& GetRejectCounters() const override { return Rejects; }

private:
    struct FConnection
    {
        enum class EState : uint8
        {
            Opening,
            Open,
            Closed,
        };

        FConnectionId Id = InvalidConnectionId;
        FString RemoteName;
        EState State = EState::Opening;
        std::shared_ptr<INetLink> Outgoing;
        std::shared_ptr<INetLink> Incoming;
        // Sent since the last Flush.
        TArray<FLinkDatagram> Queued;
        uint64 NextSequence[MessageChannelCount] = {0, 0};
        // Reliable stream received: the next sequence due, and those that came early.
        uint64 NextReliable = 0;
        std::map<uint64, FLinkDatagram> EarlyReliable;
        // Unreliable copies: the highest sequence seen and a bit for each of the 64 below it.
        bool bAnyUnreliable = false;
        uint64 HighestUnreliable = 0;
        uint64 UnreliableSeen = 0;
        FNetStats Stats;
    };

    void Queue(FConnection& Connection, FLinkDatagram::EKind Kind, EMessageChannel Channel,
               TArray<uint8> Bytes);
    void Receive(FConnection& Connection, FLinkDatagram Datagram, TArray<FTransportEvent>& Events);
    // Whether an unreliable sequence is new, marking it seen.
    bool AcceptUnreliable(FConnection& Connection, uint64 Sequence);
    void Handle(FConnection& Connection, FLinkDatagram& Datagram, TArray<FTransportEvent>& Events);
    void FlushConnection(FConnection& Connection, double Now);
    FConnection* FindOpen(FConnectionId Id);
    const FConnection* FindOpen(FConnectionId Id) const;

    bool bServer = false;
    FString LocalName;
    std::shared_ptr<FInProcessDirectory> Directory;
    // Every connection, opening, open or closing, in the order it was made.
    std::vector<std::unique_ptr<FConnection>> Connections;
    FConnectionId NextId = 1;
    // A client whose server did not exist reports the failure at its first Poll.
    bool bConnectFailedPending = false;
    double LastNow = 0.0;
    FNetStats Stats;
    FClosedConnectionStats ClosedStats;
    // What one connection's link delivered in a Poll, kept from poll to poll for its memory.
    TArray<FLinkDatagram> ArrivedScratch;
    FNetRejectCounters Rejects;
};
