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

#include "Net/NetConnection.h"
#include "Net/NetDropCounters.h"
#include "Net/NetEndpoint.h"
#include "Net/NetProtocol.h"
#include "Net/NetSerialization.h"
#include "Net/RemoteFunction.h"
#include "Net/RepLayout.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class UWorld;

struct FNetDriverHooks
{
    // Server: screens a join request; empty accepts, any text refuses with that text.
    std::function<FString(FNetConnection& Connection, const FString& Options)> PreLogin;
    // Server: logs the player in and returns its player controller; null refuses the join with OutError
    // (a default text when left empty).
    std::function<AActor*(FNetConnection& Connection, const FString& Options, FString& OutError)> Login;
    // Server: after a successful Login.
    std::function<void(FNetConnection& Connection)> PostLogin;
    // Server: the connection has gone (closed or timed out); its actors are destroyed right after.
    std::function<void(FNetConnection& Connection)> Logout;

    // Client: the server accepted the request and names the map to load; load it and SetWorld.
    std::function<void(const FString& MapUrl)> OnWelcome;
    // Client: the server refused the join with this text.
    std::function<void(const FString& Text)> OnRefused;
    // Client: the server logged this player in.
    std::function<void()> OnJoined;
    // Client: the server travels; load this URL and SetWorld.
    std::function<void(const FString& Url)> OnTravel;
    // Client: the connection to the server has gone.
    std::function<void(EDisconnectReason Reason)> OnDisconnected;
};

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
    UWorld* GetWorld() const { return World.Get(); }

    // Server: the map URL that joining clients are told to load.
    void SetMapUrl(const FString& Url) { MapUrl = Url; }
    const FString& GetMapUrl() const { return MapUrl; }
    // Server: tells every joined client to load Url, forgets the current world (as SetWorld(nullptr))
    // and takes Url as the map URL. Bind the new world with SetWorld; clients join it again.
    void ServerTravel(const FString& Url);

    // The frame (see above).
    void ReceiveMessages(double Now);
    void Replicate();
    // Server: the actor's dormancy changed or it asks to be looked at once more.
    void FlushActorDormancy(AActor& Actor);
    void Flush(double Now);

    // Server: the connections, in the order they opened. Client: its one connection (while open).
    TArray<FNetConnection*> GetConnections() const;
    FNetConnection* FindConnection(FConnectionId Id) const;
    // Server: the connection an actor belongs to (its owner chain reaches that connection's player
    // controller), or null (the actor is the server's own, e.g. the listen host's player's).
    FNetConnection* GetOwningConnection(const AActor* Actor) const;
    // Server: closes a connection as if it had left (Logout, its actors destroyed).
    void CloseConnection(FConnectionId Id);

    // Client: joining (joined: logged in on the server).
    bool IsJoined() const;
    bool WasRefused() const { return bRefused; }
    const FString& GetRefusalText() const { return RefusalText; }

    // Network ids of replicated actors (INetObjectMap): ids are handed out by the server from 1, kept for
    // the actor's life and never reused within a world.
    FNetObjectId GetNetId(const UObject* Object) const override;
    UObject* FindObject(FNetObjectId Id) const override;
    AActor* FindActor(FNetObjectId Id) const
    {
        if (Id.Value < DenseActorsById.size())
        {
            AActor* Actor = DenseActorsById[Id.Value].Actor;
            return Actor && World.Get() ? Actor : nullptr;
        }
        return FindSparseActor(Id.Value);
    }

    const FNetDropCounters& GetDropCounters() const { return Drops; }
    // What the transport turned away while reading this driver's messages.
    const FNetRejectCounters& GetReadRejects() const { return ReadRejects; }

    // The dispatch point's network side (RemoteCallDispatch.cpp).
    void SendRemoteCall(AActor& Target, const FRemoteFunction& Function, const FRemoteCallPayload& Payload);

private:
    FNetDriver(bool bInServer, std::unique_ptr<INetEndpoint> InEndpoint, FString InOptions);

    struct FNetActor;
    struct FKnownFunction;
    class FRecordingMap;

    // Connections.
    FNetConnection& AddConnection(FConnectionId Id);
    void RemoveConnection(FConnectionId Id, EDisconnectReason Reason);
    void DestroyConnectionActors(FNetConnection& Connection);
    bool IsRelevant(const AActor& Actor, const FNetConnection& Connection) const;
    bool IsOwnedBy(const AActor& Actor, const FNetConnection& Connection) const;
    ENetRole RoleFor(const AActor& Actor, const FNetConnection& Connection) const;

    // Receiving.
    void HandleMessage(FNetConnection& Connection, EMessageChannel Channel, std::span<const uint8> Bytes);
    void HandleServerItem(FNetConnection& Connection, uint8 Kind, uint16 MessageEpoch, FNetReader& Reader);
    void HandleClientItem(FNetConnection& Connection, uint8 Kind, uint16 MessageEpoch, FNetReader& Reader);
    void HandleSpawn(FNetConnection& Connection, FNetReader& Reader);
    void HandleProperties(FNetConnection& Connection, FNetReader& Reader);
    void HandleRole(FNetConnection& Connection, FNetReader& Reader);
    void HandleDestroy(FNetConnection& Connection, FNetReader& Reader);
    void HandleCall(FNetConnection& Connection, FNetReader& Reader);
    FKnownFunction* FindFunction(uint32 Id);
    void Drop(ENetDrop Reason, const FNetConnection& Connection);
    void Refuse(FNetConnection& Connection, const FString& Text);
    void LogIn(FNetConnection& Connection);
    void SendJoin(FNetConnection& Connection);

    // Actors and ids.
    void OnActorSpawned(AActor& Actor);
    void OnActorDestroyed(AActor& Actor);
    FNetObjectId Register(AActor& Actor);
    void Bind(AActor& Actor, FNetObjectId Id);
    void Unbind(FNetObjectId Id);
    void EraseEntry(uint32 Id);
    const FRepLayout& GetLayout(const AActor& Actor);
    void DetachWorld();

    // Sending actors.
    FNetActor* FindEntry(uint32 Id) const;
    // FindActor for an id beyond the table.
    AActor* FindSparseActor(uint32 Id) const;
    // The layout of a bound actor's class.
    const FRepLayout& GetBoundLayout(FNetObjectId Id) const;
    // The connection's shadow of an actor, the table grown to hold it (Shadows and SettledVersions always
    // have the same size).
    FNetConnection::FActorShadow& GetShadow(FNetConnection& Connection, FNetObjectId Id)
    {
        if (Id.Value >= Connection.Shadows.size()) [[unlikely]]
        {
            GrowShadows(Connection, Id.Value);
        }
        return Connection.Shadows[Id.Value];
    }
    void GrowShadows(FNetConnection& Connection, uint32 Id);
    const FRepSnapshot& TakeSnapshot(FNetActor& Entry, bool bFresh);
    void PrepareForPass(FNetActor& Entry);
    void ConsiderActor(FNetConnection& Connection, FNetActor& Entry, uint64 PlainVersion,
                       const AActor* Controller);
    void SweepDormant(FNetConnection& Connection, FNetActor& Entry, const AActor* Controller);
    void SetAwake(FNetActor& Entry, bool bAwake);
    void NoteSettled(FNetConnection& Connection, uint32 Id, uint64 PlainVersion);
    bool IsRelevantThisPass(const FNetActor& Entry, const FNetConnection& Connection,
                            const AActor* Controller) const;
    ENetRole RoleThisPass(const FNetActor& Entry, const FNetConnection& Connection,
                          const AActor* Controller) const;
    void OpenActor(FNetConnection& Connection, FNetActor& Entry, bool bWithProperties);
    void SendProperties(FNetConnection& Connection, FNetActor& Entry, bool bInitial, bool bFresh);
    void SendChangedSlots(FNetConnection& Connection, FNetActor& Entry);
    void CloseActor(FNetConnection& Connection, FNetObjectId Id);

    // Messages: an item is written into the scratch writer between BeginItem and EndItem.
    FNetWriter& BeginItem(ENetItem Kind);
    void EndItem(FNetConnection& Connection, EMessageChannel Channel, ENetItem Kind);
    void AppendItem(FNetConnection& Connection, EMessageChannel Channel, ENetItem Kind,
                    std::span<const uint8> Bytes);
    void CloseMessage(FNetConnection& Connection, EMessageChannel Channel);

    bool bServer;
    std::unique_ptr<INetEndpoint> Endpoint;
    FString ClientOptions;
    FString MapUrl;
    TWeakObjectPtr<UWorld> World;
    int32 SpawnHandler = 0;
    int32 DestroyHandler = 0;
    int32 DormancyHandler = 0;
    // The world's number on the wire: grows with every world the server leaves, so that traffic of a
    // world left behind is recognised.
    uint16 Epoch = 0;

    std::vector<std::unique_ptr<FNetConnection>> Connections;

    // Replicated actors in id order (which is spawn order on the server), the same by id, and ids by
    // actor. A flat list, since replication walks every actor for every connection each pass.
    std::vector<std::unique_ptr<FNetActor>> Actors;
    // Server: the actors a pass looks at (all but the dormant ones), in id order.
    std::vector<FNetActor*> Awake;
    // Dormant actors found not plain while a connection gained them: awake from the next pass on.
    std::vector<FNetActor*> WakeAfterPass;
    bool bInPass = false;
    // By id: ids below DenseIdLimit (all but a hostile peer's) in a table, the rest in a map. The table
    // keeps the actor and its layout too: every destruction in the bound world unbinds it first, so that
    // while the world lives the address is good, and a lookup reads no more memory than the table's.
    static constexpr uint32 DenseIdLimit = 1u << 20;
    struct FDenseEntry
    {
        FNetActor* Entry = nullptr;
        AActor* Actor = nullptr;
        const FRepLayout* Layout = nullptr;
    };
    std::vector<FDenseEntry> DenseActorsById;
    std::unordered_map<uint32, FNetActor*> ActorsById;
    std::unordered_map<const UObject*, uint32> IdsByActor;
    uint32 NextId = 1;
    std::map<const UClass*, std::unique_ptr<FRepLayout>> Layouts;
    // Replication passes so far; a snapshot is taken at most once per pass.
    uint64 Pass = 0;
    FNetWriter Scratch;
    // Reused from pass to pass: a snapshot being taken, the actors a connection has to look at closer,
    // and the properties of one actor that changed.
    FRepSnapshot SnapshotScratch;
    std::vector<FNetActor*> PassWork;
    // During a pass, beside Awake: each actor's id, and its snapshot version when it is still and
    // plain (no owner, no references, relevant to all, nobody's player controller), else 0.
    struct FPassActor
    {
        uint64 PlainVersion = 0;
        uint32 Id = 0;
    };
    std::vector<FPassActor> PassActors;
    std::vector<const AActor*> PassControllers;
    std::vector<int32> ChangedScratch;
    // Remote calls found in the registry so far, by wire id, each with a payload that incoming calls are
    // read into (every read writes every argument).
    struct FKnownFunction
    {
        const FRemoteFunction* Function = nullptr;
        std::unique_ptr<FRemoteCallPayload> Payload;
    };
    std::unordered_map<uint32, FKnownFunction> KnownFunctions;
    // Reused by the remote calls sent: each call's item is written once for every connection it goes to.
    TArray<uint8> CallBuffer;

    bool bRefused = false;
    FString RefusalText;
    FNetDropCounters Drops;
    FNetRejectCounters ReadRejects;
    TArray<FTransportEvent> Events;
};
