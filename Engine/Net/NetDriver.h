#pragma once
// FNetDriver: one machine's side of the game network, over one transport endpoint. A server driver
// accepts connections, screens and logs in players through hooks, gives every replicated actor of its
// world a network id and replicates it to the connections it is relevant to; a client driver joins a
// server, builds the replicas it is sent and applies what changes. Remote calls go through it
// (RemoteFunction.h).
//
// A frame on a machine, as the runtime drives it:
//   ReceiveMessages(Now)   deliver what has arrived (start of the frame)
//   Replicate()            server: send new actors, changed properties, role changes (after the timers)
//   Flush(Now)             hand everything sent this frame to the transport (end of the frame)
// Now is the transport's clock (the runtime's elapsed time); the driver reads no clock itself.
//
// Joining, as the two sides see it:
//   client: Connected -> sends its URL options
//   server: PreLogin(options) -> "" accepts: the client is told the map URL; any text refuses: the client
//           receives the text (OnRefused) and the connection closes
//   client: OnWelcome(map URL) loads the map and binds its world (SetWorld); the driver then asks to join
//   server: Login(options) makes the player controller -> PostLogin; from now on the connection receives
//           every relevant replicated actor
// A server travel (restart) tells every joined client the URL to load (OnTravel); each loads it, binds the
// new world and joins again, through Login.
//
// Leaving: when a connection closes or times out, the server calls Logout, then destroys the
// connection's player controller and every actor it owns; the client is told through OnDisconnected.
// A connection that has not logged in within FNetSession::LoginTimeoutSeconds of opening (or of a travel)
// is closed by the server: one that never asks to join, or never loads the map, holds no slot for long.
// The server handles at most FNetConnection::MaxCallsPerFrame remote calls from one connection in a frame
// and drops the rest (OverCallBudget); a connection over that budget frame after frame is closed.
//
// Binding a world (SetWorld) belongs between the map's builder and begin-play: the replicated actors
// already in the world then are the map's own ("startup") actors, matched by name between server and
// clients; on a client they become ROLE_SimulatedProxy before their begin-play, since the server's copy
// acts.
//
// Dormancy: a replicated actor is looked at every pass (read, compared, walked per connection) while it is
// awake. One with NetDormancy DORM_DormantAll that is plain (no owner, not bOnlyRelevantToOwner, nobody's
// player controller, no reference to another actor in its properties) is read once more when it becomes
// dormant (a spawn included) and then left out of passes: it costs nothing until FlushNetDormancy asks for
// one more read, which sends what changed since, once. A connection that gains it (joins, or joins again
// after a travel) has it read and sent whole; its destruction still reaches every connection at once. Its
// owner, relevance and references are looked at when it is read. A dormant actor that is not plain when
// read is treated as awake.
//
// Before every read of its properties the server calls the actor's PreReplication (which may change the
// actor's own properties and dormancy, but must not spawn or destroy actors); a client calls
// PostNetReceive after each properties item it applied to an actor, the initial one included (before the
// actor's begin-play).
//
// Relevance and roles: a replicated actor goes to every joined connection, except one with
// bOnlyRelevantToOwner (a player controller), which goes to its owning connection only. On a client a
// replica is ROLE_SimulatedProxy, or ROLE_AutonomousProxy when the actor belongs to that client's
// connection and its RemoteRole is ROLE_AutonomousProxy (its controller and pawn).
//
// Everything from the wire is checked; what fails is dropped and counted (GetDropCounters).
//
// The driver is a front over its parts, each of one concern:
//   FNetSession          the connections, joining, login hooks, travel, the epoch (NetConnectionState.h
//                        holds what every item may do in every state)
//   FNetObjectRegistry   network ids and actors, class layouts, the awake list
//   FReplicationServer   the replication pass and what each connection holds (NetRelevance.h: ownership,
//                        relevance and roles)
//   FReplicationClient   applying spawns, properties, roles and destructions
//   FRemoteCallChannel   remote calls both ways
//   NetMessages.h        the framing and every item's bytes (NetProtocol.h gives the layout); FNetOutbox
//                        the messages waiting per connection

#include "Net/NetConnection.h"
#include "Net/NetDriverHooks.h"
#include "Net/NetDropCounters.h"
#include "Net/NetEndpoint.h"
#include "Net/NetObjectRegistry.h"
#include "Net/NetSession.h"
#include "Net/RemoteCallChannel.h"
#include "Net/RemoteFunction.h"
#include "Net/ReplicationClient.h"
#include "Net/ReplicationServer.h"

#include <memory>

class UWorld;

class FNetDriver final : public INetObjectMap
{
public:
    // A server driver over a listening endpoint.
    static std::unique_ptr<FNetDriver> CreateServer(std::unique_ptr<INetEndpoint> Endpoint);
    // A client driver over an endpoint connecting to a server; Options are its URL options, sent with
    // the join request and again with every join after a travel.
    static std::unique_ptr<FNetDriver> CreateClient(std::unique_ptr<INetEndpoint> Endpoint, FString Options);

    FNetDriver(const FNetDriver&) = delete;
    FNetDriver& operator=(const FNetDriver&) = delete;
    ~FNetDriver() override;

    FNetDriverHooks Hooks;

    bool IsServer() const { return bServer; }
    INetEndpoint& GetEndpoint() const { return *Endpoint; }

    // The world whose actors this driver replicates (server) or receives (client); null to detach.
    void SetWorld(UWorld* World);
    UWorld* GetWorld() const { return Registry.GetWorld(); }

    // Server: the map URL that joining clients are told to load.
    void SetMapUrl(const FString& Url) { Session.SetMapUrl(Url); }
    const FString& GetMapUrl() const { return Session.GetMapUrl(); }
    // Server: tells every joined client to load Url, forgets the current world (as SetWorld(nullptr))
    // and takes Url as the map URL. Bind the new world with SetWorld; clients join it again.
    void ServerTravel(const FString& Url);

    // The frame (see above).
    void ReceiveMessages(double Now);
    void Replicate();
    // Server: the actor's dormancy changed or it asks to be looked at once more.
    void FlushActorDormancy(AActor& Actor);
    void Flush(double Now);
    // Server: a connection whose transport holds more than this many bytes not yet received by its peer
    // (it reads slower than the match sends, or not at all) is closed at the end of the frame, so that
    // what waits for one peer stays within a bound. Far above what an honest player, a whole world's
    // reload included, ever leaves waiting.
    static constexpr size_t DefaultMaxQueuedBytes = 8 * 1024 * 1024;
    void SetMaxQueuedBytes(size_t Bytes) { MaxQueuedBytes = Bytes; }

    // Server: the connections, in the order they opened. Client: its one connection (while open).
    TArray<FNetConnection*> GetConnections() const;
    FNetConnection* FindConnection(FConnectionId Id) const { return Session.FindConnection(Id); }
    // Server: the connection an actor belongs to (its owner chain reaches that connection's player
    // controller), or null (the actor is the server's own, e.g. the listen host's player's).
    FNetConnection* GetOwningConnection(const AActor* Actor) const;
    // Server: closes a connection as if it had left (Logout, its actors destroyed).
    void CloseConnection(FConnectionId Id);

    // Client: joining (joined: logged in on the server).
    bool IsJoined() const;
    bool WasRefused() const { return Session.WasRefused(); }
    const FString& GetRefusalText() const { return Session.GetRefusalText(); }

    // Network ids of replicated actors (INetObjectMap): ids are handed out by the server from 1 and kept
    // for the actor's life; a gone actor's id is handed out again only after thousands of others have
    // gone (see FNetObjectRegistry), so that every table indexed by id stays the size of what lives.
    FNetObjectId GetNetId(const UObject* Object) const override { return Registry.GetNetId(Object); }
    UObject* FindObject(FNetObjectId Id) const override { return Registry.FindActor(Id); }
    AActor* FindActor(FNetObjectId Id) const { return Registry.FindActor(Id); }

    const FNetDropCounters& GetDropCounters() const { return Drops; }
    // What the transport turned away while reading this driver's messages.
    const FNetRejectCounters& GetReadRejects() const { return ReadRejects; }

    // The dispatch point's network side (RemoteCallDispatch.cpp).
    void SendRemoteCall(AActor& Target, const FRemoteFunction& Function, const FRemoteCallPayload& Payload)
    {
        Calls.Send(Target, Function, Payload);
    }

private:
    FNetDriver(bool bInServer, std::unique_ptr<INetEndpoint> InEndpoint, FString InOptions);

    void RemoveConnection(FConnectionId Id, EDisconnectReason Reason);
    void HandleMessage(FNetConnection& Connection, std::span<const uint8> Bytes);
    // One item of a message, looked up in the connection state table first.
    void HandleItem(FNetConnection& Connection, uint8 Kind, uint16 MessageEpoch, FNetReader& Item);
    void OnActorSpawned(AActor& Actor);
    void OnActorDestroyed(AActor& Actor);
    void DetachWorld();

    bool bServer;
    std::unique_ptr<INetEndpoint> Endpoint;
    FNetDropCounters Drops;
    FNetRejectCounters ReadRejects;
    FNetObjectRegistry Registry;
    FNetSession Session;
    FReplicationServer Server;
    FReplicationClient Client;
    FRemoteCallChannel Calls;
    int32 SpawnHandler = 0;
    int32 DestroyHandler = 0;
    int32 DormancyHandler = 0;
    size_t MaxQueuedBytes = DefaultMaxQueuedBytes;
    TArray<FTransportEvent> Events;
};
