#include "Net/EnetEndpoint.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace
{
// Data of the disconnect a peer sends when it closes on purpose; a timeout's event carries 0.
constexpr enet_uint32 ClosedOnPurpose = 1;
// Data of the disconnect a server sends to a request it turns away.
constexpr enet_uint32 TurnedAway = 2;
// Events taken in one Poll at most, so that a flood cannot hold a frame; the rest wait for the next.
constexpr int32 MaxEventsPerPoll = 10000;
// Bounds of the wait before a reliable datagram is sent again, in milliseconds. ENet doubles the wait
// after every loss without end: at 20 % loss a datagram lost five or six times in a row waits seconds,
// and everything behind it on the ordered channel waits with it (the game freezes), until the peer gives
// up on it. Capped, a lost datagram is tried again every few round trips.
constexpr enet_uint32 MinRetransmitMilliseconds = 40;
constexpr enet_uint32 MaxRetransmitMilliseconds = 400;

// Loss on a LAN is not congestion: ENet's throttle would answer it by dropping unreliable datagrams at
// the sender and by narrowing the window of reliable data in flight to one datagram, so that what the
// game sends piles up faster than it leaves. The throttle stays fully open.
void KeepThrottleOpen(ENetPeer* Peer)
{
    enet_peer_throttle_configure(Peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE,
                                 0);
}

void CapRetransmitWaits(ENetList& Commands, enet_uint32 Cap)
{
    for (ENetListIterator It = enet_list_begin(&Commands); It != enet_list_end(&Commands);
         It = enet_list_next(It))
    {
        auto* Command = reinterpret_cast<ENetOutgoingCommand*>(It);
        if (Command->roundTripTimeout > Cap)
        {
            Command->roundTripTimeout = Cap;
        }
    }
}

// A peer's reliable datagrams in flight and waiting to be sent again get at most Cap before their next
// try; the peer's next look at its timeouts comes no later than its oldest datagram's.
void CapRetransmitWaits(ENetPeer* Peer)
{
    const enet_uint32 Base = Peer->roundTripTime + 4 * Peer->roundTripTimeVariance;
    const enet_uint32 Cap =
        std::clamp<enet_uint32>(2 * Base, MinRetransmitMilliseconds, MaxRetransmitMilliseconds);
    CapRetransmitWaits(Peer->sentReliableCommands, Cap);
    CapRetransmitWaits(Peer->outgoingCommands, Cap);
    if (!enet_list_empty(&Peer->sentReliableCommands))
    {
        const auto* Oldest =
            reinterpret_cast<const ENetOutgoingCommand*>(enet_list_front(&Peer->sentReliableCommands));
        const enet_uint32 Due = Oldest->sentTime + Oldest->roundTripTimeout;
        if (ENET_TIME_LESS(Due, Peer->nextTimeout))
        {
            Peer->nextTimeout = Due;
        }
    }
}

void CapRetransmitWaits(ENetHost* Host)
{
    for (size_t Index = 0; Index < Host->peerCount; ++Index)
    {
        ENetPeer* Peer = &Host->peers[Index];
        // Connecting peers too: the handshake is made of reliable datagrams like any other.
        if (Peer->state != ENET_PEER_STATE_DISCONNECTED && Peer->state != ENET_PEER_STATE_ZOMBIE)
        {
            CapRetransmitWaits(Peer);
        }
    }
}

// The first call decides for the whole process: a failed initialisation is not tried again, and
// each later call reports the same failure.
bool InitializeEnet(FString* OutError)
{
    static std::once_flag Once;
    static bool bReady = false;
    std::call_once(Once, [] { bReady = enet_initialize() == 0; });
    if (!bReady && OutError != nullptr)
    {
        *OutError = "ENet could not be initialised";
    }
    return bReady;
}

// Both ends must set the same checksum, because ENet verifies it on arrival and discards datagrams
// that do not match. The size limit makes ENet itself refuse larger packets.
void PrepareHost(ENetHost* Host)
{
    Host->checksum = enet_crc32;
    Host->maximumPacketSize = static_cast<size_t>(INetEndpoint::MaxMessageBytes);
}

// The id is stored in the pointer value itself and points at no memory, so it must not be
// dereferenced or freed.
FConnectionId IdOf(const ENetPeer* Peer)
{
    return static_cast<FConnectionId>(reinterpret_cast<uintptr_t>(Peer->data));
}

void BindId(ENetPeer* Peer, FConnectionId Id)
{
    Peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(Id));
}
} // namespace

// Takes over InHost: the destructor destroys it.
FEnetEndpoint::FEnetEndpoint(bool bInServer, _ENetHost* InHost, const FEnetSettings& InSettings)
    : bServer(bInServer), Host(InHost), Settings(InSettings)
{
}

std::unique_ptr<FEnetEndpoint> FEnetEndpoint::Listen(uint16 Port, const FEnetSettings& Settings,
                                                     FString* OutError)
{
    if (!InitializeEnet(OutError))
    {
        return nullptr;
    }
    ENetAddress Address{};
    Address.host = ENET_HOST_ANY;
    Address.port = Port;
    // ENet cannot create a host with more than 4095 peers. A setting of 0 or less still gives one
    // slot.
    const size_t PeerCount = static_cast<size_t>(std::clamp(Settings.MaxConnections, 1, 4095));
    ENetHost* Host = enet_host_create(&Address, PeerCount, MessageChannelCount, 0, 0);
    if (Host == nullptr)
    {
        if (OutError != nullptr)
        {
            *OutError = FString::Printf("cannot listen on UDP port %i", static_cast<int32>(Port));
        }
        return nullptr;
    }
    PrepareHost(Host);
    return std::unique_ptr<FEnetEndpoint>(new FEnetEndpoint(true, Host, Settings));
}

std::unique_ptr<FEnetEndpoint> FEnetEndpoint::Connect(const FString& HostName, uint16 Port,
                                                      const FEnetSettings& Settings, FString* OutError)
{
    if (!InitializeEnet(OutError))
    {
        return nullptr;
    }
    const std::string Name = HostName.ToUtf8();
    ENetAddress Address{};
    Address.port = Port;
    if (enet_address_set_host_ip(&Address, Name.c_str()) != 0 &&
        enet_address_set_host(&Address, Name.c_str()) != 0)
    {
        if (OutError != nullptr)
        {
            *OutError = FString::Printf("unknown host %s", *HostName);
        }
        return nullptr;
    }
    ENetHost* Host = enet_host_create(nullptr, 1, MessageChannelCount, 0, 0);
    if (Host == nullptr)
    {
        if (OutError != nullptr)
        {
            *OutError = "cannot open a UDP socket";
        }
        return nullptr;
    }
    PrepareHost(Host);
    ENetPeer* Peer = enet_host_connect(Host, &Address, MessageChannelCount, Settings.ProtocolId);
    if (Peer == nullptr)
    {
        enet_host_destroy(Host);
        if (OutError != nullptr)
        {
            *OutError = "cannot start the connection";
        }
        return nullptr;
    }
    std::unique_ptr<FEnetEndpoint> Endpoint(new FEnetEndpoint(false, Host, Settings));
    const FConnectionId Id = Endpoint->NextId++;
    BindId(Peer, Id);
    Endpoint->ApplyTimeout(Peer);
    Endpoint->Peers[Id] = FPeer{Peer, false, {}, enet_time_get()};
    return Endpoint;
}

FEnetEndpoint::~FEnetEndpoint()
{
    // What is queued leaves with this flush; the disconnects follow in a second one. Connections closed
    // earlier and still sending their last messages are closed now too.
    enet_host_flush(Host);
    // Walks ENet's own slots rather than Peers, since Disconnect has already removed its
    // connections from Peers while ENet may still be working on them.
    for (size_t Index = 0; Index < Host->peerCount; ++Index)
    {
        ENetPeer* Peer = &Host->peers[Index];
        if (Peer->state != ENET_PEER_STATE_DISCONNECTED && Peer->state != ENET_PEER_STATE_ZOMBIE)
        {
            // This discards what is still queued for the peer, which is why the first flush has to
            // come before it.
            enet_peer_disconnect(Peer, ClosedOnPurpose);
        }
    }
    // Nothing services the host after this, so a lost disconnect is not sent again and that peer
    // notices only through its own timeout.
    enet_host_flush(Host);
    enet_host_destroy(Host);
}

uint32 FEnetEndpoint::GetTimeoutMilliseconds() const
{
    const double Seconds = std::clamp(Settings.TimeoutSeconds, 0.05, 3600.0);
    return static_cast<uint32>(Seconds * 1000.0);
}

void FEnetEndpoint::ApplyTimeout(_ENetPeer* Peer) const
{
    const enet_uint32 Milliseconds = GetTimeoutMilliseconds();
    // A live peer is heard at least once a ping interval (its pings, or its answers to ours), well within
    // the timeout, so that only a silent one is dropped.
    enet_peer_ping_interval(Peer, std::clamp<enet_uint32>(Milliseconds / 4, 10, ENET_PEER_PING_INTERVAL));
    enet_peer_timeout(Peer, 0, Milliseconds, Milliseconds);
}

void FEnetEndpoint::DropSilentPeers(TArray<FTransportEvent>& Events)
{
    const enet_uint32 Now = enet_time_get();
    const enet_uint32 Limit = GetTimeoutMilliseconds();
    for (auto Entry = Peers.begin(); Entry != Peers.end();)
    {
        FPeer& Known = Entry->second;
        // Milliseconds since the peer was last heard (ENet's clock wraps; unsigned differences do too).
        enet_uint32 Silence = Now - Known.HeardMs;
        const enet_uint32 LastAcknowledged = Known.Peer->lastReceiveTime;
        if (Known.bOpen && LastAcknowledged != 0)
        {
            Silence = std::min<enet_uint32>(Silence, Now - LastAcknowledged);
        }
        if (Silence < Limit)
        {
            ++Entry;
            continue;
        }
        const EDisconnectReason Reason =
            Known.bOpen ? EDisconnectReason::TimedOut : EDisconnectReason::ConnectFailed;
        Events.push_back(
            {ETransportEventType::Disconnected, Entry->first, EMessageChannel::Reliable, Reason, {}});
        ClosedStats.Add(Entry->first, Known.Stats);
        BindId(Known.Peer, InvalidConnectionId);
        // The peer says nothing: a silent one would not hear it, and nothing more is owed to it.
        enet_peer_reset(Known.Peer);
        Entry = Peers.erase(Entry);
    }
}

// True means that ENet has taken the message, not that it arrived. The bytes are copied into the
// packet, so the caller may reuse its buffer at once.
bool FEnetEndpoint::Send(FConnectionId Connection, EMessageChannel Channel, std::span<const uint8> Bytes)
{
    FPeer* Known = FindOpen(Connection);
    if (Known == nullptr || static_cast<int32>(Channel) >= MessageChannelCount ||
        Bytes.size() > static_cast<size_t>(MaxMessageBytes))
    {
        return false;
    }
    const enet_uint32 Flags = Channel == EMessageChannel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* Packet = enet_packet_create(Bytes.data(), Bytes.size(), Flags);
    if (Packet == nullptr)
    {
        return false;
    }
    if (enet_peer_send(Known->Peer, static_cast<enet_uint8>(Channel), Packet) != 0)
    {
        // ENet takes ownership of a packet only when the send succeeds, so a refused one is freed
        // here.
        enet_packet_destroy(Packet);
        return false;
    }
    // Counted only once ENet has accepted the message, both for the endpoint and for the
    // connection.
    for (FNetStats* Counted : {&Stats, &Known->Stats})
    {
        ++Counted->MessagesSent;
        Counted->BytesSent += Bytes.size();
    }
    return true;
}

void FEnetEndpoint::Poll(double /*Now*/, TArray<FTransportEvent>& Events)
{
    ENetEvent Event;
    CapRetransmitWaits(Host);
    for (int32 Taken = 0; Taken < MaxEventsPerPoll && enet_host_service(Host, &Event, 0) > 0; ++Taken)
    {
        switch (Event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            if (bServer)
            {
                if (Event.data != Settings.ProtocolId)
                {
                    Rejects.Add(ENetReject::ForeignProtocol);
                    enet_peer_disconnect_now(Event.peer, TurnedAway);
                    break;
                }
                const FConnectionId Id = NextId++;
                BindId(Event.peer, Id);
                ApplyTimeout(Event.peer);
                KeepThrottleOpen(Event.peer);
                Peers[Id] = FPeer{Event.peer, true, {}, enet_time_get()};
                Events.push_back({ETransportEventType::Connected,
                                  Id,
                                  EMessageChannel::Reliable,
                                  EDisconnectReason::None,
                                  {}});
            }
            else if (const auto Found = Peers.find(IdOf(Event.peer)); Found != Peers.end())
            {
                Found->second.bOpen = true;
                Found->second.HeardMs = enet_time_get();
                KeepThrottleOpen(Event.peer);
                Events.push_back({ETransportEventType::Connected,
                                  Found->first,
                                  EMessageChannel::Reliable,
                                  EDisconnectReason::None,
                                  {}});
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
        {
            FPeer* Known = FindOpen(IdOf(Event.peer));
            const size_t Length = Event.packet->dataLength;
            if (Known == nullptr)
            {
                // A message for a connection closed here: nobody wants it.
            }
            else if (Event.channelID >= MessageChannelCount)
            {
                Rejects.Add(ENetReject::UnknownChannel);
            }
            else if (Length > static_cast<size_t>(MaxMessageBytes))
            {
                Rejects.Add(ENetReject::OversizedMessage);
            }
            else
            {
                Known->HeardMs = enet_time_get();
                for (FNetStats* Counted : {&Stats, &Known->Stats})
                {
                    ++Counted->MessagesReceived;
                    Counted->BytesReceived += Length;
                }
                const uint8* Data = Event.packet->data;
                Events.push_back({ETransportEventType::Message, IdOf(Event.peer),
                                  static_cast<EMessageChannel>(Event.channelID), EDisconnectReason::None,
                                  TArray<uint8>(Data, Data + Length)});
            }
            enet_packet_destroy(Event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
        {
            const auto Found = Peers.find(IdOf(Event.peer));
            if (Found == Peers.end())
            {
                break; // closed here before, or turned away
            }
            EDisconnectReason Reason = EDisconnectReason::TimedOut;
            if (!Found->second.bOpen || Event.data == TurnedAway)
            {
                Reason = EDisconnectReason::ConnectFailed;
            }
            else if (Event.data == ClosedOnPurpose)
            {
                Reason = EDisconnectReason::Closed;
            }
            Events.push_back(
                {ETransportEventType::Disconnected, Found->first, EMessageChannel::Reliable, Reason, {}});
            ClosedStats.Add(Found->first, Found->second.Stats);
            BindId(Event.peer, InvalidConnectionId);
            Peers.erase(Found);
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    DropSilentPeers(Events);
}

void FEnetEndpoint::Flush(double /*Now*/)
{
    CapRetransmitWaits(Host);
    enet_host_flush(Host);
}

void FEnetEndpoint::Disconnect(FConnectionId Connection)
{
    const auto Found = Peers.find(Connection);
    if (Found == Peers.end())
    {
        return;
    }
    // Later: what was queued on it goes first.
    BindId(Found->second.Peer, InvalidConnectionId);
    enet_peer_disconnect_later(Found->second.Peer, ClosedOnPurpose);
    ClosedStats.Add(Found->first, Found->second.Stats);
    Peers.erase(Found);
}

// The pointer stays valid while other entries come and go, but not after its own entry is erased.
FEnetEndpoint::FPeer* FEnetEndpoint::FindOpen(FConnectionId Connection)
{
    const auto Found = Peers.find(Connection);
    return Found != Peers.end() && Found->second.bOpen ? &Found->second : nullptr;
}

const FEnetEndpoint::FPeer* FEnetEndpoint::FindOpen(FConnectionId Connection) const
{
    return const_cast<FEnetEndpoint*>(this)->FindOpen(Connection);
}

// Ids come out in ascending order, the order of the map; connections still opening are left out.
TArray<FConnectionId> FEnetEndpoint::GetConnections() const
{
    TArray<FConnectionId> Open;
    for (const auto& [Id, Known] : Peers)
    {
        if (Known.bOpen)
        {
            Open.push_back(Id);
        }
    }
    return Open;
}

bool FEnetEndpoint::IsConnected(FConnectionId Connection) const
{
    return FindOpen(Connection) != nullptr;
}

FString FEnetEndpoint::GetRemoteAddress(FConnectionId Connection) const
{
    const FPeer* Known = FindOpen(Connection);
    if (Known == nullptr)
    {
        return FString();
    }
    char Text[64] = {};
    if (enet_address_get_host_ip(&Known->Peer->address, Text, sizeof(Text)) != 0)
    {
        return FString();
    }
    return FString::Printf("%s:%i", Text, static_cast<int32>(Known->Peer->address.port));
}

size_t FEnetEndpoint::GetQueuedBytes(FConnectionId Connection) const
{
    const FPeer* Known = FindOpen(Connection);
    if (Known == nullptr)
    {
        return 0;
    }
    // Reliable datagrams stay listed until acknowledged; what waits for the send window is listed too.
    size_t Bytes = 0;
    for (ENetList* Commands : {&Known->Peer->sentReliableCommands, &Known->Peer->outgoingCommands})
    {
        for (ENetListIterator It = enet_list_begin(Commands); It != enet_list_end(Commands);
             It = enet_list_next(It))
        {
            Bytes += reinterpret_cast<const ENetOutgoingCommand*>(It)->fragmentLength;
        }
    }
    return Bytes;
}

FNetStats FEnetEndpoint::GetConnectionStats(FConnectionId Connection) const
{
    if (const auto Found = Peers.find(Connection); Found != Peers.end())
    {
        return Found->second.Stats;
    }
    return ClosedStats.Find(Connection);
}

int32 FEnetEndpoint::GetRoundTripMilliseconds(FConnectionId Connection) const
{
    const FPeer* Known = FindOpen(Connection);
    return Known ? static_cast<int32>(Known->Peer->roundTripTime) : -1;
}

uint16 FEnetEndpoint::GetLocalPort() const
{
    return Host->address.port;
}
