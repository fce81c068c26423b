#pragma once
// FNetSession: the connections of one driver and how each joins: the join request and its screening, the
// welcome naming the map, the join and login, refusals, travels, and the world's epoch on the wire. Every
// change of a connection's state goes through SetState, which logs it; what each received item may do in
// each state is the table of NetConnectionState.h.

#include "Net/NetConnection.h"
#include "Net/NetDriverHooks.h"
#include "Net/NetDropCounters.h"
#include "Net/NetEndpoint.h"
#include "Net/NetReader.h"

#include <functional>
#include <memory>
#include <vector>

class FNetSession
{
public:
    // WorldBound tells whether a world is bound now; DetachWorld lets go of it (a client's travel).
    FNetSession(bool bInServer, INetEndpoint& InEndpoint, FNetDriverHooks& InHooks, FNetDropCounters& InDrops,
                FString InClientOptions, std::function<bool()> InWorldBound,
                std::function<void()> InDetachWorld);

    // Server: a connection has this long from its opening (or from a travel) to log in; one that has not
    // by then (it never asked to join, or never loaded the map) is closed, so that its transport slot and
    // its place in the match come back.
    static constexpr double LoginTimeoutSeconds = 10.0;

    bool IsServer() const { return bServer; }
    // The transport's time, as the driver last received it (the login deadlines count from it).
    void SetNow(double Seconds) { Now = Seconds; }
    // Server: the connections whose login deadline has passed.
    TArray<FConnectionId> GetOverdueLogins() const;
    uint16 GetEpoch() const { return Epoch; }
    // Server: the world was let go of; its traffic still on the way is recognised as stale.
    void NextEpoch() { ++Epoch; }

    void SetMapUrl(const FString& Url) { MapUrl = Url; }
    const FString& GetMapUrl() const { return MapUrl; }

    const std::vector<std::unique_ptr<FNetConnection>>& GetConnections() const { return Connections; }
    FNetConnection* FindConnection(FConnectionId Id) const;
    // The transport opened a connection; a client asks to join over it at once.
    FNetConnection& AddConnection(FConnectionId Id);
    // Takes the connection out of the list (closed); null when it is not there.
    std::unique_ptr<FNetConnection> TakeConnection(FConnectionId Id);
    // Disconnects and forgets the refused connections (their refusal has been handed to the transport).
    void CloseRefused();

    // One item of the joining (Hello, Welcome, Refused, Join, Joined, Travel), the transition the table
    // gave it already known to be taken or not. MessageEpoch: the epoch of the message it came in.
    void HandleItem(FNetConnection& Connection, ENetItem Kind, uint16 MessageEpoch, FNetReader& Item);
    // Whether world items of this epoch may act on a client now (else they are dropped and counted).
    bool AcceptsWorldItem(FNetConnection& Connection, uint16 MessageEpoch);

    // A world was bound: the server logs in the joins that waited for it, a client asks to join.
    void OnWorldBound();
    // Server: tells every welcomed or joined connection to load Url (the world's epoch has moved on).
    void Travel(const FString& Url);

    void SetState(FNetConnection& Connection, ENetConnectionState NewState);
    // Queues an item on a connection's outbox, under the current epoch.
    void Send(FNetConnection& Connection, EMessageChannel Channel, ENetItem Kind,
              std::span<const uint8> Bytes)
    {
        Connection.GetOutbox().Append(Channel, Epoch, Kind, Bytes);
    }

    bool WasRefused() const { return bRefused; }
    const FString& GetRefusalText() const { return RefusalText; }

private:
    void Refuse(FNetConnection& Connection, const FString& Text);
    void LogIn(FNetConnection& Connection);
    void SendJoin(FNetConnection& Connection);
    // The table's word on an item in the connection's state; a drop is counted here.
    FNetTransition Check(const FNetConnection& Connection, ENetItem Kind);

    bool bServer;
    INetEndpoint& Endpoint;
    FNetDriverHooks& Hooks;
    FNetDropCounters& Drops;
    FString ClientOptions;
    std::function<bool()> WorldBound;
    std::function<void()> DetachWorld;
    FString MapUrl;
    // The world's number on the wire: grows with every world the server leaves, so that traffic of a
    // world left behind is recognised.
    uint16 Epoch = 0;
    double Now = 0.0;
    std::vector<std::unique_ptr<FNetConnection>> Connections;
    FNetWriter Scratch;
    bool bRefused = false;
    FString RefusalText;
};
