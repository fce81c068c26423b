#pragma once
// FEnetEndpoint: the UDP transport, on ENet. Channel 0 is reliable and ordered, channel 1 unreliable and
// sequenced (older than the newest received is dropped, never delivered twice). Datagrams carry a CRC32,
// so corrupted or foreign datagrams are discarded before they are parsed; a connection request must carry
// this program's protocol id; each message's channel and length are checked before it is read.
//
// A peer silent for the timeout (10 s by default) is dropped: its connection ends with a Disconnected
// event, reason TimedOut; a connection attempt unanswered for as long ends with reason ConnectFailed.
// The endpoint watches the silence itself, so the drop comes when the timeout is over: ENet's own check
// runs only when a resend is due, and its resends back off, which would let it come seconds later.
// ENet keeps real time itself; Poll and Flush ignore the time they are given.
//
// Made for a LAN that loses datagrams: ENet's throttle is kept fully open (loss there is not congestion,
// and a narrowed window let reliable data pile up without end), and a lost reliable datagram is sent
// again after at most a few round trips instead of ENet's wait that doubles without bound, which held
// up the ordered channel behind it for seconds and then dropped the peer.

#include "Net/ClosedConnectionStats.h"
#include "Net/NetEndpoint.h"

#include <map>
#include <memory>

struct _ENetHost;
struct _ENetPeer;

// The game's UDP port unless told otherwise.
inline constexpr uint16 DefaultGamePort = 7777;

struct FEnetSettings
{
    // A peer that answers nothing for this long is dropped.
    double TimeoutSeconds = 10.0;
    // Connections a server holds at once; further requests go unanswered.
    int32 MaxConnections = 32;
    // Sent with every connection request; a server turns away requests with another. ENet completes its
    // handshake before the server sees the id, so a client turned away sees Connected, then at once
    // Disconnected with reason ConnectFailed.
    uint32 ProtocolId = 0x4B415A01;
};

class FEnetEndpoint final : public INetEndpoint
{
public:
    // A server on Port (all local addresses); null, with the reason in OutError, when it cannot bind.
    static std::unique_ptr<FEnetEndpoint> Listen(uint16 Port, const FEnetSettings& Settings = {},
                                                 FString* OutError = nullptr);
    // A client connecting to Host (a name or a dotted address) at Port. Its connection (id 1) opens with a
    // Connected event, or ends with Disconnected, reason ConnectFailed, after the timeout.
    static std::unique_ptr<FEnetEndpoint> Connect(const FString& Host, uint16 Port,
                                                  const FEnetSettings& Settings = {},
                                                  FString* OutError = nullptr);

    // Closes every connection at once (what is queued goes out first, as far as one flush takes it).
    ~FEnetEndpoint() override;

    bool IsServer() const override { return bServer; }
    bool Send(FConnectionId Connection, EMessageChannel Channel, std::span<const uint8> Bytes) override;
    void Poll(double Now, TArray<FTransportEvent>& Events) override;
    void Flush(double Now) override;
    void Disconnect(FConnectionId Connection) override;
    TArray<FConnectionId> GetConnections() const override;
    bool IsConnected(FConnectionId Connection) const override;
    FString GetRemoteAddress(FConnectionId Connection) const override;
    size_t GetQueuedBytes(FConnectionId Connection) const override;
    FNetStats GetStats() const override { return Stats; }
    FNetStats GetConnectionStats(FConnectionId Connection) const override;
    const FNetRejectCounters& GetRejectCounters() const override { return Rejects; }

    // The local UDP port (the one chosen by the system when a server was asked for port 0).
    uint16 GetLocalPort() const;
    // ENet's smoothed round-trip time to an open connection's peer, in milliseconds; -1 when it is not open.
    int32 GetRoundTripMilliseconds(FConnectionId Connection) const;

private:
    struct FPeer
    {
        _ENetPeer* Peer = nullptr;
        bool bOpen = false;
        FNetStats Stats;
        // ENet's clock (ms) when a client's connection attempt began, then when the peer was last heard
        // (a message, or the connection opening; ENet notes the acknowledgements it receives itself).
        uint32 HeardMs = 0;
    };

    FEnetEndpoint(bool bInServer, _ENetHost* InHost, const FEnetSettings& InSettings);
    void ApplyTimeout(_ENetPeer* Peer) const;
    uint32 GetTimeoutMilliseconds() const;
    // Ends the connections whose peer has been silent (or, still opening, unanswered) for the timeout.
    void DropSilentPeers(TArray<FTransportEvent>& Events);
    FPeer* FindOpen(FConnectionId Connection);
    const FPeer* FindOpen(FConnectionId Connection) const;

    bool bServer;
    _ENetHost* Host;
    FEnetSettings Settings;
    // Every connection known, by id; an id is bound to its ENet peer through the peer's data field.
    std::map<FConnectionId, FPeer> Peers;
    FConnectionId NextId = 1;
    FNetStats Stats;
    FClosedConnectionStats ClosedStats;
    FNetRejectCounters Rejects;
};
