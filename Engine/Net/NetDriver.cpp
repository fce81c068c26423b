/*
 * Routes what the transport delivers to the session, the replication client or the remote call
 * channel, and hands waiting messages back to the transport. ReceiveMessages passes each message
 * to HandleMessage, which splits it into items, and HandleItem looks each one up in the connection
 * state table before it acts. The session owns the connections, and closing one takes it out of
 * the list, so loops that find connections to close collect ids first and close afterwards.
 * SetWorld and DetachWorld keep the world's handlers, the registry and each connection's
 * replication record in step.
 */
#include "Net/NetDriver.h"

#include "Core/Log.h"
#include "Net/NetMessages.h"
#include "World/World.h"

std::unique_ptr<FNetDriver> FNetDriver::CreateServer(std::unique_ptr<INetEndpoint> Endpoint)
{
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<FNetDriver>(new FNetDriver(true, std::move(Endpoint), FString()));
}

std::unique_ptr<FNetDriver> FNetDriver::CreateClient(std::unique_ptr<INetEndpoint> Endpoint, FString Options)
{
    return std::unique_ptr<FNetDriver>(new FNetDriver(false, std::move(Endpoint), std::move(Options)));
}

// Members are built in declaration order, so Endpoint, Drops and Registry exist before the parts
// that are handed them. The endpoint is dereferenced here and must not be null.
FNetDriver::FNetDriver(bool bInServer, std::unique_ptr<INetEndpoint> InEndpoint, FString InOptions)
    : bServer(bInServer), Endpoint(std::move(InEndpoint)), Registry(bInServer),
      Session(
          bInServer, *Endpoint, Hooks, Drops, std::move(InOptions), [this] { return GetWorld() != nullptr; },
          [this] { DetachWorld(); }),
      Server(Registry, Session), Client(Registry, Drops, ReadRejects), Calls(Registry, Session, Server, Drops)
{
}

FNetDriver::~FNetDriver()
{
    // The world's handlers capture this driver, so they have to be removed before it goes.
    DetachWorld();
}

void FNetDriver::SetWorld(UWorld* NewWorld)
{
    // Detaching comes first even when the same world is bound again; otherwise its handlers would
    // be added twice.
    DetachWorld();
    if (!NewWorld)
    {
        return;
    }
    Registry.BindWorld(*NewWorld);
    NewWorld->SetNetDriver(this);
    DestroyHandler = NewWorld->AddOnActorDestroyedHandler([this](AActor& Actor) { OnActorDestroyed(Actor); });
    if (bServer)
    {
        // Only a server registers actors as they spawn, since network ids are the server's to hand
        // out.
        SpawnHandler = NewWorld->AddOnActorSpawnedHandler([this](AActor& Actor) { OnActorSpawned(Actor); });
        DormancyHandler =
            NewWorld->AddOnActorDormancyFlushedHandler([this](AActor& Actor) { FlushActorDormancy(Actor); });
        // Actors already in the world spawned before the handler was added, so they take the same
        // path here.
        for (const std::unique_ptr<AActor>& Actor : NewWorld->GetActorList())
        {
            OnActorSpawned(*Actor);
        }
    }
    // Comes last: a connection whose Join was waiting for a world may log in now, and needs the
    // actors registered.
    Session.OnWorldBound();
}

void FNetDriver::DetachWorld()
{
    if (UWorld* Old = Registry.GetWorld())
    {
        Old->RemoveActorHandler(SpawnHandler);
        Old->RemoveActorHandler(DestroyHandler);
        Old->RemoveActorHandler(DormancyHandler);
        // Another driver may have been set on the world since; its pointer is left alone.
        if (Old->GetNetDriver() == this)
        {
            Old->SetNetDriver(nullptr);
        }
        if (bServer)
        {
            // Messages carry an epoch, so those about the old world can be told from those about
            // the next.
            Session.NextEpoch();
        }
    }
    SpawnHandler = 0;
    DestroyHandler = 0;
    DormancyHandler = 0;
    Registry.Clear();
    // These records refer to ids of the registry just cleared, so they go too, even when no world
    // was bound.
    for (const std::unique_ptr<FNetConnection>& Connection : Session.GetConnections())
    {
        Connection->GetReplication().Forget();
    }
}

void FNetDriver::ServerTravel(const FString& Url)
{
    if (!bServer)
    {
        return;
    }
    // With a world bound, this advances the epoch before Travel runs.
    DetachWorld();
    Session.Travel(Url);
}

void FNetDriver::ReceiveMessages(double Now)
{
    Session.SetNow(Now);
    if (bServer)
    {
        TArray<FConnectionId> Flooding;
        for (const std::unique_ptr<FNetConnection>& Connection : Session.GetConnections())
        {
            // This judges the frame just ended: 257 calls against a limit of 256 lengthen the
            // streak, 256 or fewer reset it to 0, and the 30th frame over in a row reports the
            // connection.
            if (Connection->BeginCallFrame())
            {
                Flooding.Add(Connection->GetId());
            }
        }
        for (const FConnectionId Id : Flooding)
        {
            KAZ_LOG("FNetDriver::ReceiveMessages %s sent more than %i calls a frame for %i frames: closing",
                    FindConnection(Id)->GetRemoteAddress(),
                    static_cast<int32>(FNetConnection::MaxCallsPerFrame),
                    static_cast<int32>(FNetConnection::MaxFramesOverCallBudget));
            CloseConnection(Id);
        }
    }
    Events.clear();
    Endpoint->Poll(Now, Events);
    for (FTransportEvent& Event : Events)
    {
        switch (Event.Type)
        {
        case ETransportEventType::Connected:
            if (!FindConnection(Event.Connection))
            {
                Session.AddConnection(Event.Connection);
            }
            break;
        case ETransportEventType::Disconnected:
            RemoveConnection(Event.Connection, Event.Reason);
            break;
        case ETransportEventType::Message:
            // A connection closed by an earlier event of this batch is no longer found, and its
            // remaining messages are passed over.
            if (FNetConnection* Connection = FindConnection(Event.Connection))
            {
                HandleMessage(*Connection, Event.Bytes);
            }
            break;
        }
    }
    // Checked after the events, so a Join that arrived in this frame still counts.
    for (const FConnectionId Overdue : Session.GetOverdueLogins())
    {
        KAZ_LOG("FNetDriver::ReceiveMessages %s has not logged in within %g s: closing",
                FindConnection(Overdue)->GetRemoteAddress(), FNetSession::LoginTimeoutSeconds);
        CloseConnection(Overdue);
    }
}

void FNetDriver::HandleMessage(FNetConnection& Connection, std::span<const uint8> Bytes)
{
    FNetMessageReader Message(Bytes, &ReadRejects);
    uint16 MessageEpoch = 0;
    if (!Message.ReadHeader(MessageEpoch))
    {
        return Drops.Note(ENetDrop::MalformedMessage, Connection.GetRemoteAddress());
    }
    // Copied because handling an item may destroy Connection; the check after each item looks the
    // id up before it touches the object.
    const FConnectionId Id = Connection.GetId();
    uint8 Kind = 0;
    FNetReader Item{std::span<const uint8>()};
    for (;;)
    {
        const FNetMessageReader::EItem Next = Message.Next(Kind, Item);
        if (Next == FNetMessageReader::EItem::End)
        {
            return;
        }
        if (Next == FNetMessageReader::EItem::Malformed)
        {
            // Items ahead of the malformed one have already taken effect; only the rest of the
            // message is lost.
            return Drops.Note(ENetDrop::MalformedMessage, Connection.GetRemoteAddress());
        }
        HandleItem(Connection, Kind, MessageEpoch, Item);
        // An item may have closed the connection (a refusal, a hook).
        if (FindConnection(Id) != &Connection || Connection.GetState() == ENetConnectionState::Refused)
        {
            return;
        }
    }
}

void FNetDriver::HandleItem(FNetConnection& Connection, uint8 Kind, uint16 MessageEpoch, FNetReader& Item)
{
    // What never comes this way, or is no item at all, is turned away before it is read.
    const FNetTransition Transition = GetNetTransition(bServer, Connection.GetState(), Kind);
    if (Transition.Drop == ENetDrop::WrongDirection || Transition.Drop == ENetDrop::UnknownItem)
    {
        return Drops.Note(Transition.Drop, Connection.GetRemoteAddress());
    }
    // The cast yields a known item: kind 0 and kinds past Call were turned away above.
    const ENetItem Type = static_cast<ENetItem>(Kind);
    switch (Type)
    {
    case ENetItem::Hello:
    case ENetItem::Welcome:
    case ENetItem::Refused:
    case ENetItem::Join:
    case ENetItem::Joined:
    case ENetItem::Travel:
        // Read first: a malformed request counts as malformed in any state.
        return Session.HandleItem(Connection, Type, MessageEpoch, Item);
    default:
        break;
    }
    if (!Transition.IsTaken())
    {
        return Drops.Note(Transition.Drop, Connection.GetRemoteAddress());
    }
    // An item can suit the state and still belong to another epoch.
    if (!Session.AcceptsWorldItem(Connection, MessageEpoch))
    {
        return;
    }
    switch (Type)
    {
    case ENetItem::Spawn:
        return Client.HandleSpawn(Connection, Item);
    case ENetItem::Properties:
        return Client.HandleProperties(Connection, Item);
    case ENetItem::Role:
        return Client.HandleRole(Connection, Item);
    case ENetItem::Destroy:
        return Client.HandleDestroy(Connection, Item);
    case ENetItem::Call:
        // Only a server counts calls: the 256th in a frame is handled, the 257th dropped.
        if (bServer && !Connection.TakeCall())
        {
            // Counted, not logged one by one: a flood would flood the log too.
            return Drops.Add(ENetDrop::OverCallBudget);
        }
        return Calls.Handle(Connection, Item);
    default:
        return;
    }
}

void FNetDriver::Replicate()
{
    if (UWorld* World = GetWorld(); bServer && World)
    {
        Server.Replicate(*World);
    }
}

void FNetDriver::FlushActorDormancy(AActor& Actor)
{
    if (bServer)
    {
        Server.FlushActorDormancy(Actor);
    }
}

void FNetDriver::Flush(double Now)
{
    for (const std::unique_ptr<FNetConnection>& Connection : Session.GetConnections())
    {
        // Outboxes must empty into the endpoint before it flushes, or this frame's messages would
        // wait for the next.
        Connection->GetOutbox().Send(*Endpoint, Connection->GetId(), Connection->GetRemoteAddress());
    }
    Endpoint->Flush(Now);
    // A refused connection closes once its refusal is on its way.
    Session.CloseRefused();
    if (!bServer)
    {
        return;
    }
    TArray<FConnectionId> Behind;
    for (const std::unique_ptr<FNetConnection>& Connection : Session.GetConnections())
    {
        // Measured after the flush; a connection exactly at the limit stays open.
        if (Endpoint->GetQueuedBytes(Connection->GetId()) > MaxQueuedBytes)
        {
            Behind.Add(Connection->GetId());
        }
    }
    for (const FConnectionId Id : Behind)
    {
        KAZ_LOG("FNetDriver::Flush %s has more than %i bytes waiting to reach it: closing",
                FindConnection(Id)->GetRemoteAddress(), static_cast<int32>(MaxQueuedBytes));
        CloseConnection(Id);
    }
}

TArray<FNetConnection*> FNetDriver::GetConnections() const
{
    TArray<FNetConnection*> Result;
    for (const std::unique_ptr<FNetConnection>& Connection : Session.GetConnections())
    {
        // The session keeps ownership; a pointer is good only until its connection is removed.
        Result.Add(Connection.get());
    }
    return Result;
}

FNetConnection* FNetDriver::GetOwningConnection(const AActor* Actor) const
{
    return bServer && Actor ? Server.GetOwningConnection(*Actor) : nullptr;
}

void FNetDriver::CloseConnection(FConnectionId Id)
{
    if (FindConnection(Id))
    {
        Endpoint->Disconnect(Id);
        // Removed at once, without waiting for a Disconnected event; closing the same id again
        // does nothing.
        RemoveConnection(Id, EDisconnectReason::Closed);
    }
}

bool FNetDriver::IsJoined() const
{
    const std::vector<std::unique_ptr<FNetConnection>>& Connections = Session.GetConnections();
    return !bServer && !Connections.empty() && Connections.front()->IsJoined();
}

void FNetDriver::RemoveConnection(FConnectionId Id, EDisconnectReason Reason)
{
    FNetConnection* Connection = FindConnection(Id);
    if (Connection && bServer)
    {
        KAZ_LOG("FNetDriver::RemoveConnection %s left (%s)", Connection->GetRemoteAddress(),
                GetConnectionStateName(Connection->GetState()));
        // Logout pairs with a completed login, and runs while the player's actors still exist.
        if (Connection->IsJoined() && Hooks.Logout)
        {
            Hooks.Logout(*Connection);
        }
        Server.DestroyConnectionActors(GetWorld(), *Connection);
    }
    // Hooks may have changed the list: the connection is looked for again.
    const std::unique_ptr<FNetConnection> Gone = Session.TakeConnection(Id);
    // A client hears of it, also when the connection never opened.
    if (!bServer && Hooks.OnDisconnected)
    {
        Hooks.OnDisconnected(Reason);
    }
}

void FNetDriver::OnActorSpawned(AActor& Actor)
{
    // The Contains test keeps an actor that is already registered from being registered again.
    if (Actor.bReplicates && !Actor.IsPendingKill() && !Registry.Contains(&Actor))
    {
        Registry.Register(Actor);
    }
}

void FNetDriver::OnActorDestroyed(AActor& Actor)
{
    const FNetObjectId Id = Registry.Forget(Actor);
    // An actor that was never registered yields no id, so there is nothing to tell the
    // connections.
    if (!Id.IsNone() && bServer)
    {
        Server.OnActorGone(Id);
    }
}
