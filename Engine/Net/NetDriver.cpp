#include "Net/NetDriver.h"

#include "Core/Log.h"
#include "Net/NetProtocol.h"
#include "Net/RepLayout.h"
#include "World/World.h"

#include <algorithm>
#include <cmath>

namespace
{
// A message is closed and a new one begun once it holds this much, so that no message nears the
// transport's limit.
constexpr int32 MessageSoftLimit = 64 * 1024;
// Owner chains longer than this are treated as cut (they can only be cycles).
constexpr int32 MaxOwnerDepth = 32;

// A place off the wire: NaN or infinite coordinates would poison the collision scene.
bool IsFinite(const FVector& V)
{
    return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z);
}

bool IsFinite(const FRotator& R)
{
    return std::isfinite(R.Pitch) && std::isfinite(R.Yaw) && std::isfinite(R.Roll);
}

bool IsClientRole(uint8 Role)
{
    return Role == ROLE_SimulatedProxy || Role == ROLE_AutonomousProxy;
}
} // namespace

// One replicated actor on this machine.
struct FNetDriver::FNetActor
{
    FNetObjectId Id;
    TWeakObjectPtr<AActor> Actor;
    // The actor's address when bound: the key of its id, also once the actor has gone.
    const UObject* Key = nullptr;
    const FRepLayout* Layout = nullptr;
    // Server: the actor's properties as bytes, taken at most once per replication pass, and a version
    // that grows whenever a new snapshot differs from the one before.
    FRepSnapshot Snapshot;
    uint64 SnapshotPass = 0;
    uint64 SnapshotVersion = 0;
    bool bSnapshotHasReferences = false;
    // Per slot, whether its bytes differ from the previous version's (all set for the first version).
    std::vector<uint8> SlotsChanged;
    // The properties item of the slots that changed from the previous version to SharedItemVersion, for
    // the connections that hold the previous version (see SendChangedSlots).
    uint64 SharedItemVersion = 0;
    std::vector<int32> SharedSlots;
    TArray<uint8> SharedItem;
    // Server, valid during one replication pass only: the actor (null once destroyed), and whether it has
    // no owner (then it belongs to no connection unless it is that connection's player controller).
    AActor* PassActor = nullptr;
    bool bPassUnowned = false;
    // The snapshot version when the actor is plain this pass (see FPassActor), else 0.
    uint64 PassPlainVersion = 0;
    // Server: left out of passes (not in Awake) until its dormancy is flushed.
    bool bDormant = false;
};

// Records the ids that a property's bytes refer to, so that a reference the connection cannot resolve
// yet is sent again once it can.
class FNetDriver::FRecordingMap final : public INetObjectMap
{
public:
    explicit FRecordingMap(const FNetDriver& InDriver) : Driver(InDriver) {}
    FNetObjectId GetNetId(const UObject* Object) const override
    {
        const FNetObjectId Id = Driver.GetNetId(Object);
        if (!Id.IsNone() && Referenced)
        {
            Referenced->push_back(Id.Value);
        }
        return Id;
    }
    UObject* FindObject(FNetObjectId Id) const override { return Driver.FindObject(Id); }

    std::vector<uint32>* Referenced = nullptr;

private:
    const FNetDriver& Driver;
};

const char* GetConnectionStateName(ENetConnectionState State)
{
    switch (State)
    {
    case ENetConnectionState::Open:
        return "Open";
    case ENetConnectionState::Welcomed:
        return "Welcomed";
    case ENetConnectionState::Joined:
        return "Joined";
    case ENetConnectionState::Refused:
        return "Refused";
    case ENetConnectionState::Closed:
        return "Closed";
    }
    return "Unknown";
}

std::unique_ptr<FNetDriver> FNetDriver::CreateServer(std::unique_ptr<INetEndpoint> Endpoint)
{
    return std::unique_ptr<FNetDriver>(new FNetDriver(true, std::move(Endpoint), FString()));
}

std::unique_ptr<FNetDriver> FNetDriver::CreateClient(std::unique_ptr<INetEndpoint> Endpoint, FString Options)
{
    return std::unique_ptr<FNetDriver>(new FNetDriver(false, std::move(Endpoint), std::move(Options)));
}

FNetDriver::FNetDriver(bool bInServer, std::unique_ptr<INetEndpoint> InEndpoint, FString InOptions)
    : bServer(bInServer), Endpoint(std::move(InEndpoint)), ClientOptions(std::move(InOptions))
{
}

FNetDriver::~FNetDriver()
{
    DetachWorld();
}

// ---------------------------------------------------------------------------------------------------
// World binding

void FNetDriver::SetWorld(UWorld* NewWorld)
{
    DetachWorld();
    if (!NewWorld)
    {
        return;
    }
    World = NewWorld;
    NewWorld->SetNetDriver(this);
    DestroyHandler = NewWorld->AddOnActorDestroyedHandler([this](AActor& Actor) { OnActorDestroyed(Actor); });
    // What the map placed before play: matched by name between the server and its clients.
    for (const std::unique_ptr<AActor>& Actor : NewWorld->GetActorList())
    {
        if (Actor->bReplicates && !Actor->IsPendingKill())
        {
            Actor->bNetStartup = true;
            if (!bServer)
            {
                Actor->Role = ROLE_SimulatedProxy;
                Actor->RemoteRole = ROLE_Authority;
            }
        }
    }
    if (bServer)
    {
        SpawnHandler = NewWorld->AddOnActorSpawnedHandler([this](AActor& Actor) { OnActorSpawned(Actor); });
        DormancyHandler =
            NewWorld->AddOnActorDormancyFlushedHandler([this](AActor& Actor) { FlushActorDormancy(Actor); });
        for (const std::unique_ptr<AActor>& Actor : NewWorld->GetActorList())
        {
            OnActorSpawned(*Actor);
        }
        for (const std::unique_ptr<FNetConnection>& Connection : Connections)
        {
            if (Connection->bJoinPending)
            {
                LogIn(*Connection);
            }
        }
    }
    else if (FNetConnection* Connection = Connections.empty() ? nullptr : Connections.front().get())
    {
        if (Connection->State == ENetConnectionState::Welcomed && Connection->bWelcomeReceived &&
            !Connection->bJoinSent)
        {
            SendJoin(*Connection);
        }
    }
}

void FNetDriver::DetachWorld()
{
    if (UWorld* Old = World.Get())
    {
        Old->RemoveActorHandler(SpawnHandler);
        Old->RemoveActorHandler(DestroyHandler);
        Old->RemoveActorHandler(DormancyHandler);
        if (Old->GetNetDriver() == this)
        {
            Old->SetNetDriver(nullptr);
        }
        if (bServer)
        {
            ++Epoch;
        }
    }
    World.Reset();
    SpawnHandler = 0;
    DestroyHandler = 0;
    DormancyHandler = 0;
    Actors.clear();
    Awake.clear();
    WakeAfterPass.clear();
    DenseActorsById.clear();
    ActorsById.clear();
    IdsByActor.clear();
    NextId = 1;
    for (const std::unique_ptr<FNetConnection>& Connection : Connections)
    {
        Connection->Shadows.clear();
        Connection->SettledVersions.clear();
        Connection->bDormantSweep = true;
    }
}

void FNetDriver::ServerTravel(const FString& Url)
{
    if (!bServer)
    {
        return;
    }
    MapUrl = Url;
    // Whatever the old world still had to say goes out before the travel, in one message of its epoch.
    DetachWorld();
    for (const std::unique_ptr<FNetConnection>& Connection : Connections)
    {
        if (Connection->State != ENetConnectionState::Joined &&
            Connection->State != ENetConnectionState::Welcomed)
        {
            continue;
        }
        CloseMessage(*Connection, EMessageChannel::Reliable);
        CloseMessage(*Connection, EMessageChannel::Unreliable);
        FNetWriter& Item = BeginItem(ENetItem::Travel);
        Item.Write(Url);
        Item.Write(static_cast<uint32>(Epoch));
        EndItem(*Connection, EMessageChannel::Reliable, ENetItem::Travel);
        CloseMessage(*Connection, EMessageChannel::Reliable);
        Connection->State = ENetConnectionState::Welcomed;
        Connection->bJoinPending = false;
        Connection->PlayerController.Reset();
    }
}

// ---------------------------------------------------------------------------------------------------
// Frame

void FNetDriver::ReceiveMessages(double Now)
{
    Events.clear();
    Endpoint->Poll(Now, Events);
    for (FTransportEvent& Event : Events)
    {
        switch (Event.Type)
        {
        case ETransportEventType::Connected:
            if (!FindConnection(Event.Connection))
            {
                FNetConnection& Connection = AddConnection(Event.Connection);
                if (!bServer)
                {
                    FNetWriter& Item = BeginItem(ENetItem::Hello);
                    Item.Write(ClientOptions);
                    EndItem(Connection, EMessageChannel::Reliable, ENetItem::Hello);
                    Connection.State = ENetConnectionState::Welcomed;
                }
            }
            break;
        case ETransportEventType::Disconnected:
            RemoveConnection(Event.Connection, Event.Reason);
            break;
        case ETransportEventType::Message:
            if (FNetConnection* Connection = FindConnection(Event.Connection))
            {
                HandleMessage(*Connection, Event.Channel, Event.Bytes);
            }
            break;
        }
    }
}

void FNetDriver::Replicate()
{
    UWorld* CurrentWorld = World.Get();
    if (!bServer || !CurrentWorld)
    {
        return;
    }
    ++Pass;
    // Actors that became replicated after their spawn. The world lists its actors in spawn order, and
    // those registered at their spawn have their ids in the same order: walking both together finds
    // nearly every registered actor without a lookup.
    size_t Expected = 0;
    for (const std::unique_ptr<AActor>& Actor : CurrentWorld->GetActorList())
    {
        if (!Actor->bReplicates || Actor->IsPendingKill())
        {
            continue;
        }
        if (Expected < Actors.size() && Actors[Expected]->Key == Actor.get())
        {
            ++Expected;
        }
        else if (!IdsByActor.contains(Actor.get()))
        {
            Register(*Actor);
        }
    }
    if (std::none_of(Connections.begin(), Connections.end(),
                     [](const std::unique_ptr<FNetConnection>& Connection)
                     { return Connection->IsJoined(); }))
    {
        return;
    }
    PassControllers.clear();
    for (const std::unique_ptr<FNetConnection>& Connection : Connections)
    {
        if (const AActor* Controller = Connection->GetPlayerController())
        {
            PassControllers.push_back(Controller);
        }
    }
    // Actors that wake or register while the pass runs (from PreReplication) join Awake after it.
    bInPass = true;
    PassActors.resize(Awake.size());
    for (size_t Index = 0; Index < Awake.size(); ++Index)
    {
        FNetActor& Entry = *Awake[Index];
        PrepareForPass(Entry);
        PassActors[Index] = {Entry.PassPlainVersion, Entry.Id.Value};
    }
    for (const std::unique_ptr<FNetConnection>& ConnectionPointer : Connections)
    {
        FNetConnection& Connection = *ConnectionPointer;
        if (!Connection.IsJoined())
        {
            continue;
        }
        const AActor* Controller = Connection.GetPlayerController();
        // First every actor the connection gains or loses, then the properties: a reference to an actor
        // created in the same pass then already resolves on the client.
        PassWork.clear();
        if (Connection.bDormantSweep)
        {
            // Once after joining: every actor in id order, the dormant ones among them.
            Connection.bDormantSweep = false;
            for (const std::unique_ptr<FNetActor>& Entry : Actors)
            {
                if (Entry->bDormant)
                {
                    SweepDormant(Connection, *Entry, Controller);
                }
                else
                {
                    ConsiderActor(Connection, *Entry, Entry->PassPlainVersion, Controller);
                }
            }
        }
        else
        {
            for (size_t Index = 0; Index < Awake.size(); ++Index)
            {
                // A plain actor the connection holds as it is now: nothing to do, and nothing more to read.
                const FPassActor Plain = PassActors[Index];
                if (Plain.PlainVersion != 0 && Plain.Id < Connection.SettledVersions.size() &&
                    Connection.SettledVersions[Plain.Id] == Plain.PlainVersion)
                {
                    continue;
                }
                ConsiderActor(Connection, *Awake[Index], Plain.PlainVersion, Controller);
            }
        }
        for (FNetActor* Entry : PassWork)
        {
            FNetConnection::FActorShadow& Shadow = Connection.Shadows[Entry->Id.Value];
            const ENetRole Role = RoleThisPass(*Entry, Connection, Controller);
            if (Role != Shadow.SentRole)
            {
                FNetWriter& Item = BeginItem(ENetItem::Role);
                Item.Write(Entry->Id);
                Item.Write(static_cast<uint8>(Role));
                EndItem(Connection, EMessageChannel::Reliable, ENetItem::Role);
                Shadow.SentRole = Role;
            }
            SendProperties(Connection, *Entry, !Shadow.HasValues(), false);
            NoteSettled(Connection, Entry->Id.Value, Entry->PassPlainVersion);
        }
    }
    bInPass = false;
    // Every joined connection now holds each plain actor as it was read this pass: those asking for
    // dormancy sleep from here on. A connection joining later sweeps them.
    for (size_t Index = 0; Index < Awake.size();)
    {
        FNetActor& Entry = *Awake[Index];
        if (Entry.PassActor && Entry.PassPlainVersion != 0 && Entry.PassActor->NetDormancy == DORM_DormantAll)
        {
            Entry.bDormant = true;
            Awake.erase(Awake.begin() + static_cast<std::ptrdiff_t>(Index));
        }
        else
        {
            ++Index;
        }
    }
    for (FNetActor* Entry : WakeAfterPass)
    {
        SetAwake(*Entry, true);
    }
    WakeAfterPass.clear();
}

void FNetDriver::ConsiderActor(FNetConnection& Connection, FNetActor& Entry, uint64 PlainVersion,
                               const AActor* Controller)
{
    if (!Entry.PassActor)
    {
        return;
    }
    const bool bRelevant = IsRelevantThisPass(Entry, Connection, Controller);
    const bool bOpen = GetShadow(Connection, Entry.Id).bOpen;
    if (!bOpen && bRelevant)
    {
        OpenActor(Connection, Entry, false);
    }
    else if (bOpen && !bRelevant)
    {
        CloseActor(Connection, Entry.Id);
        return;
    }
    else if (!bOpen)
    {
        return;
    }
    // An open actor whose snapshot has not changed since the connection was brought up to it, whose
    // references resolve there as they did then (it refers to no actor, or none opened or closed since)
    // and that keeps its role, has nothing to send and is not looked at again.
    const FNetConnection::FActorShadow& Shadow = Connection.Shadows[Entry.Id.Value];
    if (Shadow.HasValues() && Shadow.SyncedVersion == Entry.SnapshotVersion &&
        (!Entry.bSnapshotHasReferences || Shadow.SyncedOpenSerial == Connection.OpenSerial) &&
        RoleThisPass(Entry, Connection, Controller) == Shadow.SentRole)
    {
        NoteSettled(Connection, Entry.Id.Value, PlainVersion);
        return;
    }
    PassWork.push_back(&Entry);
}

void FNetDriver::SweepDormant(FNetConnection& Connection, FNetActor& Entry, const AActor* Controller)
{
    // Held already (sent with a remote call, say): what changed since waits for a flush, as everywhere.
    if (GetShadow(Connection, Entry.Id).bOpen)
    {
        return;
    }
    // The connection gains it: read it as it is now, once per pass however many connections gain it.
    if (Entry.SnapshotPass != Pass)
    {
        PrepareForPass(Entry);
        const bool bStillDormant =
            Entry.PassActor && Entry.PassPlainVersion != 0 && Entry.PassActor->NetDormancy == DORM_DormantAll;
        if (Entry.PassActor && !bStillDormant)
        {
            WakeAfterPass.push_back(&Entry);
        }
    }
    ConsiderActor(Connection, Entry, Entry.PassPlainVersion, Controller);
}

void FNetDriver::SetAwake(FNetActor& Entry, bool bAwake)
{
    const auto Place =
        std::lower_bound(Awake.begin(), Awake.end(), Entry.Id.Value,
                         [](const FNetActor* Existing, uint32 Value) { return Existing->Id.Value < Value; });
    const bool bListed = Place != Awake.end() && *Place == &Entry;
    if (bAwake && !bListed)
    {
        Awake.insert(Place, &Entry);
    }
    else if (!bAwake && bListed)
    {
        Awake.erase(Place);
    }
    Entry.bDormant = !bAwake;
}

void FNetDriver::NoteSettled(FNetConnection& Connection, uint32 Id, uint64 PlainVersion)
{
    // Only a connection that holds exactly this version, as a simulated proxy, may skip the actor.
    const FNetConnection::FActorShadow& Shadow = Connection.Shadows[Id];
    const bool bSettled = PlainVersion != 0 && Shadow.bOpen && Shadow.HasValues() &&
                          Shadow.SentRole == ROLE_SimulatedProxy && Shadow.SyncedVersion == PlainVersion;
    if (Id < Connection.SettledVersions.size())
    {
        Connection.SettledVersions[Id] = bSettled ? PlainVersion : 0;
    }
}

void FNetDriver::PrepareForPass(FNetActor& Entry)
{
    Entry.PassActor = Entry.Actor.Get();
    Entry.PassPlainVersion = 0;
    if (!Entry.PassActor)
    {
        return;
    }
    const AActor* Actor = Entry.PassActor;
    Entry.bPassUnowned = Actor->GetOwner() == nullptr;
    TakeSnapshot(Entry, false);
    const bool bPlain =
        Entry.bPassUnowned && !Actor->bOnlyRelevantToOwner && !Entry.bSnapshotHasReferences &&
        std::find(PassControllers.begin(), PassControllers.end(), Actor) == PassControllers.end();
    Entry.PassPlainVersion = bPlain ? Entry.SnapshotVersion : 0;
}

bool FNetDriver::IsRelevantThisPass(const FNetActor& Entry, const FNetConnection& Connection,
                                    const AActor* Controller) const
{
    if (!Entry.PassActor->bOnlyRelevantToOwner)
    {
        return true;
    }
    return Entry.bPassUnowned ? Entry.PassActor == Controller : IsOwnedBy(*Entry.PassActor, Connection);
}

ENetRole FNetDriver::RoleThisPass(const FNetActor& Entry, const FNetConnection& Connection,
                                  const AActor* Controller) const
{
    if (Entry.bPassUnowned)
    {
        return Entry.PassActor == Controller ? ROLE_AutonomousProxy : ROLE_SimulatedProxy;
    }
    return RoleFor(*Entry.PassActor, Connection);
}

void FNetDriver::Flush(double Now)
{
    for (const std::unique_ptr<FNetConnection>& Connection : Connections)
    {
        for (int32 Channel = 0; Channel < MessageChannelCount; ++Channel)
        {
            CloseMessage(*Connection, static_cast<EMessageChannel>(Channel));
            TArray<FNetWriter>& Ready = Connection->Ready[Channel];
            for (size_t Index = 0; Index < Connection->NumReady[Channel]; ++Index)
            {
                FNetWriter& Message = Ready[Index];
                if (!Endpoint->Send(Connection->Id, static_cast<EMessageChannel>(Channel), Message.GetView()))
                {
                    KAZ_LOG("FNetDriver::Flush the transport refused a message of %i bytes to %s",
                            Message.Num(), Connection->RemoteAddress);
                }
                Message.Reset();
            }
            Connection->NumReady[Channel] = 0;
        }
    }
    Endpoint->Flush(Now);
    // A refused connection closes once its refusal is on its way.
    for (size_t Index = 0; Index < Connections.size();)
    {
        if (Connections[Index]->State == ENetConnectionState::Refused)
        {
            Endpoint->Disconnect(Connections[Index]->Id);
            Connections.erase(Connections.begin() + static_cast<std::ptrdiff_t>(Index));
        }
        else
        {
            ++Index;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Connections

TArray<FNetConnection*> FNetDriver::GetConnections() const
{
    TArray<FNetConnection*> Result;
    for (const std::unique_ptr<FNetConnection>& Connection : Connections)
    {
        Result.Add(Connection.get());
    }
    return Result;
}

FNetConnection* FNetDriver::FindConnection(FConnectionId Id) const
{
    for (const std::unique_ptr<FNetConnection>& Connection : Connections)
    {
        if (Connection->Id == Id)
        {
            return Connection.get();
        }
    }
    return nullptr;
}

FNetConnection& FNetDriver::AddConnection(FConnectionId Id)
{
    Connections.push_back(std::make_unique<FNetConnection>(Id, Endpoint->GetRemoteAddress(Id)));
    return *Connections.back();
}

bool FNetDriver::IsJoined() const
{
    return !bServer && !Connections.empty() && Connections.front()->IsJoined();
}

void FNetDriver::CloseConnection(FConnectionId Id)
{
    if (FindConnection(Id))
    {
        Endpoint->Disconnect(Id);
        RemoveConnection(Id, EDisconnectReason::Closed);
    }
}

void FNetDriver::RemoveConnection(FConnectionId Id, EDisconnectReason Reason)
{
    const auto Found = std::find_if(Connections.begin(), Connections.end(),
                                    [Id](const std::unique_ptr<FNetConnection>& C) { return C->Id == Id; });
    if (Found == Connections.end())
    {
        if (!bServer && Hooks.OnDisconnected)
        {
            // The connection never opened.
            Hooks.OnDisconnected(Reason);
        }
        return;
    }
    FNetConnection& Connection = **Found;
    if (bServer)
    {
        KAZ_LOG("FNetDriver::RemoveConnection %s left (%s)", Connection.RemoteAddress,
                GetConnectionStateName(Connection.State));
        if (Connection.State == ENetConnectionState::Joined && Hooks.Logout)
        {
            Hooks.Logout(Connection);
        }
        DestroyConnectionActors(Connection);
    }
    // Hooks may have changed the list: find the connection again.
    const auto Again = std::find_if(Connections.begin(), Connections.end(),
                                    [Id](const std::unique_ptr<FNetConnection>& C) { return C->Id == Id; });
    std::unique_ptr<FNetConnection> Gone;
    if (Again != Connections.end())
    {
        Gone = std::move(*Again);
        Connections.erase(Again);
        Gone->State = ENetConnectionState::Closed;
    }
    if (!bServer)
    {
        if (Hooks.OnDisconnected)
        {
            Hooks.OnDisconnected(Reason);
        }
    }
}

void FNetDriver::DestroyConnectionActors(FNetConnection& Connection)
{
    UWorld* CurrentWorld = World.Get();
    AActor* Controller = Connection.GetPlayerController();
    if (!CurrentWorld || !Controller)
    {
        return;
    }
    TArray<AActor*> Doomed;
    for (const std::unique_ptr<AActor>& Actor : CurrentWorld->GetActorList())
    {
        if (!Actor->IsPendingKill() && Actor.get() != Controller && IsOwnedBy(*Actor, Connection))
        {
            Doomed.Add(Actor.get());
        }
    }
    Doomed.Add(Controller);
    Connection.PlayerController.Reset();
    for (AActor* Actor : Doomed)
    {
        CurrentWorld->DestroyActor(Actor);
    }
}

FNetConnection* FNetDriver::GetOwningConnection(const AActor* Actor) const
{
    if (!bServer || !Actor)
    {
        return nullptr;
    }
    for (const std::unique_ptr<FNetConnection>& Connection : Connections)
    {
        if (Connection->GetPlayerController() && IsOwnedBy(*Actor, *Connection))
        {
            return Connection.get();
        }
    }
    return nullptr;
}

bool FNetDriver::IsOwnedBy(const AActor& Actor, const FNetConnection& Connection) const
{
    const AActor* Controller = Connection.GetPlayerController();
    if (!Controller)
    {
        return false;
    }
    const AActor* Link = &Actor;
    for (int32 Depth = 0; Link && Depth < MaxOwnerDepth; ++Depth)
    {
        if (Link == Controller)
        {
            return true;
        }
        Link = Link->GetOwner();
    }
    return false;
}

bool FNetDriver::IsRelevant(const AActor& Actor, const FNetConnection& Connection) const
{
    return !Actor.bOnlyRelevantToOwner || IsOwnedBy(Actor, Connection);
}

ENetRole FNetDriver::RoleFor(const AActor& Actor, const FNetConnection& Connection) const
{
    const bool bOwnController = &Actor == Connection.GetPlayerController();
    const bool bAutonomous = Actor.RemoteRole == ROLE_AutonomousProxy && IsOwnedBy(Actor, Connection);
    return bOwnController || bAutonomous ? ROLE_AutonomousProxy : ROLE_SimulatedProxy;
}

// ---------------------------------------------------------------------------------------------------
// Ids

FNetObjectId FNetDriver::GetNetId(const UObject* Object) const
{
    const auto Found = Object ? IdsByActor.find(Object) : IdsByActor.end();
    return Found != IdsByActor.end() ? FNetObjectId(Found->second) : FNetObjectId::None;
}

UObject* FNetDriver::FindObject(FNetObjectId Id) const
{
    return FindActor(Id);
}

AActor* FNetDriver::FindSparseActor(uint32 Id) const
{
    const FNetActor* Entry = FindEntry(Id);
    return Entry ? Entry->Actor.Get() : nullptr;
}

const FRepLayout& FNetDriver::GetBoundLayout(FNetObjectId Id) const
{
    return Id.Value < DenseActorsById.size() ? *DenseActorsById[Id.Value].Layout
                                             : *FindEntry(Id.Value)->Layout;
}

FNetDriver::FNetActor* FNetDriver::FindEntry(uint32 Id) const
{
    if (Id < DenseActorsById.size())
    {
        return DenseActorsById[Id].Entry;
    }
    if (Id < DenseIdLimit)
    {
        return nullptr;
    }
    const auto Found = ActorsById.find(Id);
    return Found != ActorsById.end() ? Found->second : nullptr;
}

const FRepLayout& FNetDriver::GetLayout(const AActor& Actor)
{
    std::unique_ptr<FRepLayout>& Layout = Layouts[Actor.GetClass()];
    if (!Layout)
    {
        Layout = std::make_unique<FRepLayout>(FRepLayout::Build(Actor));
    }
    return *Layout;
}

FNetObjectId FNetDriver::Register(AActor& Actor)
{
    const FNetObjectId Id(NextId++);
    Bind(Actor, Id);
    return Id;
}

void FNetDriver::Bind(AActor& Actor, FNetObjectId Id)
{
    auto Entry = std::make_unique<FNetActor>();
    Entry->Id = Id;
    Entry->Actor = &Actor;
    Entry->Key = &Actor;
    Entry->Layout = &GetLayout(Actor);
    if (Id.Value < DenseIdLimit)
    {
        if (Id.Value >= DenseActorsById.size())
        {
            DenseActorsById.resize(std::max<size_t>(Id.Value + 1, DenseActorsById.size() * 2));
        }
        DenseActorsById[Id.Value] = {Entry.get(), &Actor, Entry->Layout};
    }
    else
    {
        ActorsById[Id.Value] = Entry.get();
    }
    IdsByActor[&Actor] = Id.Value;
    // Ids mostly come in rising order: the place is nearly always the end.
    const auto Place = std::lower_bound(Actors.begin(), Actors.end(), Id.Value,
                                        [](const std::unique_ptr<FNetActor>& Existing, uint32 Value)
                                        { return Existing->Id.Value < Value; });
    FNetActor& Bound = *Entry;
    if (Place != Actors.end() && (*Place)->Id == Id)
    {
        SetAwake(**Place, false);
        *Place = std::move(Entry);
    }
    else
    {
        Actors.insert(Place, std::move(Entry));
    }
    // Looked at from the next pass on, dormant or not: a dormant actor is read once before it sleeps.
    if (bServer && bInPass)
    {
        WakeAfterPass.push_back(&Bound);
    }
    else if (bServer)
    {
        SetAwake(Bound, true);
    }
}

void FNetDriver::Unbind(FNetObjectId Id)
{
    const FNetActor* Entry = FindEntry(Id.Value);
    if (!Entry)
    {
        return;
    }
    // The actor may already be gone; its address is the key all the same.
    const auto Key = IdsByActor.find(Entry->Key);
    if (Key != IdsByActor.end() && Key->second == Id.Value)
    {
        IdsByActor.erase(Key);
    }
    EraseEntry(Id.Value);
}

void FNetDriver::EraseEntry(uint32 Id)
{
    if (Id < DenseActorsById.size())
    {
        DenseActorsById[Id] = {};
    }
    else
    {
        ActorsById.erase(Id);
    }
    const auto Place = std::lower_bound(Actors.begin(), Actors.end(), Id,
                                        [](const std::unique_ptr<FNetActor>& Existing, uint32 Value)
                                        { return Existing->Id.Value < Value; });
    if (Place != Actors.end() && (*Place)->Id.Value == Id)
    {
        SetAwake(**Place, false);
        std::erase(WakeAfterPass, Place->get());
        Actors.erase(Place);
    }
}

void FNetDriver::OnActorSpawned(AActor& Actor)
{
    if (Actor.bReplicates && !Actor.IsPendingKill() && !IdsByActor.contains(&Actor))
    {
        Register(Actor);
    }
}

void FNetDriver::OnActorDestroyed(AActor& Actor)
{
    const auto Found = IdsByActor.find(&Actor);
    if (Found == IdsByActor.end())
    {
        return;
    }
    const FNetObjectId Id(Found->second);
    IdsByActor.erase(Found);
    EraseEntry(Id.Value);
    if (!bServer)
    {
        return;
    }
    for (const std::unique_ptr<FNetConnection>& Connection : Connections)
    {
        if (Id.Value < Connection->Shadows.size() && Connection->Shadows[Id.Value].bOpen)
        {
            CloseActor(*Connection, Id);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Server: sending actors

void FNetDriver::FlushActorDormancy(AActor& Actor)
{
    // Awake for the next pass, which reads it once; it sleeps again after it when it is still dormant.
    const auto Found = bServer ? IdsByActor.find(&Actor) : IdsByActor.end();
    if (Found == IdsByActor.end())
    {
        return;
    }
    if (FNetActor* Entry = FindEntry(Found->second); Entry && Entry->bDormant)
    {
        if (bInPass)
        {
            WakeAfterPass.push_back(Entry);
        }
        else
        {
            SetAwake(*Entry, true);
        }
    }
}

void FNetDriver::GrowShadows(FNetConnection& Connection, uint32 Id)
{
    Connection.Shadows.resize(std::max<size_t>(Id + 1, Connection.Shadows.size() * 2));
    Connection.SettledVersions.resize(Connection.Shadows.size(), 0);
}

const FRepSnapshot& FNetDriver::TakeSnapshot(FNetActor& Entry, bool bFresh)
{
    if (bFresh || Entry.SnapshotPass != Pass || Entry.Snapshot.Offsets.empty())
    {
        AActor& Actor = *Entry.Actor.Get();
        Actor.PreReplication();
        FRecordingMap Map(*this);
        Entry.Layout->TakeSnapshot(Actor, Map, Map.Referenced, SnapshotScratch);
        if (Entry.Snapshot.Offsets.empty() || Entry.Snapshot.Bytes != SnapshotScratch.Bytes ||
            Entry.Snapshot.Offsets != SnapshotScratch.Offsets || Entry.Snapshot.Refs != SnapshotScratch.Refs)
        {
            const bool bFirst = Entry.Snapshot.Offsets.empty();
            // The scratch now holds the previous version.
            std::swap(Entry.Snapshot, SnapshotScratch);
            Entry.SlotsChanged.assign(static_cast<size_t>(Entry.Snapshot.Num()), 1);
            if (!bFirst && SnapshotScratch.Num() == Entry.Snapshot.Num())
            {
                for (int32 Slot = 0; Slot < Entry.Snapshot.Num(); ++Slot)
                {
                    const std::span<const uint8> Now = Entry.Snapshot.Get(Slot);
                    const std::span<const uint8> Before = SnapshotScratch.Get(Slot);
                    Entry.SlotsChanged[static_cast<size_t>(Slot)] =
                        !std::equal(Now.begin(), Now.end(), Before.begin(), Before.end());
                }
            }
            ++Entry.SnapshotVersion;
            Entry.bSnapshotHasReferences =
                std::any_of(Entry.Snapshot.Refs.begin(), Entry.Snapshot.Refs.end(),
                            [](const std::vector<uint32>& Refs) { return !Refs.empty(); });
        }
        Entry.SnapshotPass = bFresh ? 0 : Pass;
    }
    return Entry.Snapshot;
}

void FNetDriver::OpenActor(FNetConnection& Connection, FNetActor& Entry, bool bWithProperties)
{
    AActor* Actor = Entry.Actor.Get();
    FNetConnection::FActorShadow& Shadow = GetShadow(Connection, Entry.Id);
    Shadow = FNetConnection::FActorShadow();
    Connection.SettledVersions[Entry.Id.Value] = 0;
    Shadow.bOpen = true;
    ++Connection.OpenSerial;
    Shadow.SentRole = RoleFor(*Actor, Connection);

    FNetWriter& Item = BeginItem(ENetItem::Spawn);
    Item.Write(Entry.Id);
    Item.Write(Actor->GetClass()->GetName());
    Item.Write(Actor->bNetStartup);
    Item.Write(Actor->GetFName());
    Item.Write(Actor->GetActorLocation());
    Item.Write(Actor->GetActorRotation());
    Item.Write(static_cast<uint8>(Shadow.SentRole));
    EndItem(Connection, EMessageChannel::Reliable, ENetItem::Spawn);
    if (bWithProperties)
    {
        SendProperties(Connection, Entry, true, true);
    }
}

void FNetDriver::SendProperties(FNetConnection& Connection, FNetActor& Entry, bool bInitial, bool bFresh)
{
    const FRepSnapshot& Snapshot = TakeSnapshot(Entry, bFresh);
    FNetConnection::FActorShadow& Shadow = Connection.Shadows[Entry.Id.Value];
    const int32 Count = Snapshot.Num();
    // Brought up to the version just before this one: the properties' bytes that differ from what the
    // connection holds are those that changed between the two versions, without comparing again. The
    // place (last slot) is compared all the same, since it is not kept while the actor does not send it.
    // Brought up to this very version, no property's bytes differ (only references may have opened).
    const bool bKnown = !bInitial && Shadow.NumValues() == static_cast<size_t>(Count);
    const bool bFromPrevious = bKnown && Shadow.SyncedVersion + 1 == Entry.SnapshotVersion &&
                               Entry.SlotsChanged.size() == static_cast<size_t>(Count);
    const bool bFromThis = bKnown && Shadow.SyncedVersion == Entry.SnapshotVersion;
    // One version behind, with no references and no place to send: exactly the slots that changed between
    // the two versions go, the same item for every such connection, written once.
    if (bFromPrevious && !Entry.bSnapshotHasReferences && Snapshot.Get(Count - 1).empty())
    {
        return SendChangedSlots(Connection, Entry);
    }
    if (Shadow.NumValues() != static_cast<size_t>(Count))
    {
        Shadow.ResetValues(static_cast<size_t>(Count));
    }
    // How many of the actors a property refers to are open on this connection now.
    auto CountOpenReferences = [&](int32 Index)
    {
        uint32 Open = 0;
        for (const uint32 Referenced : Snapshot.Refs[static_cast<size_t>(Index)])
        {
            Open += Referenced < Connection.Shadows.size() && Connection.Shadows[Referenced].bOpen ? 1 : 0;
        }
        return Open;
    };

    // The changed properties, by index; the movement slot (last) only when the actor replicates it.
    std::vector<int32>& Changed = ChangedScratch;
    Changed.clear();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const std::span<const uint8> Bytes = Snapshot.Get(Index);
        if (Index == Count - 1 && Bytes.empty())
        {
            continue;
        }
        const std::span<const uint8> Last = Shadow.GetValue(static_cast<size_t>(Index));
        bool bSameBytes = false;
        if (bFromThis && Index != Count - 1)
        {
            bSameBytes = true;
        }
        else if (bFromPrevious && Index != Count - 1)
        {
            bSameBytes = Entry.SlotsChanged[static_cast<size_t>(Index)] == 0;
        }
        else
        {
            bSameBytes = std::equal(Bytes.begin(), Bytes.end(), Last.begin(), Last.end());
        }
        const bool bSame =
            bSameBytes && Shadow.OpenReferences[static_cast<size_t>(Index)] == CountOpenReferences(Index);
        if (bInitial || !bSame)
        {
            Changed.push_back(Index);
        }
    }
    // Every slot sent now or left out as equal holds the snapshot's bytes and its open references.
    Shadow.SyncedVersion = Entry.SnapshotVersion;
    Shadow.SyncedOpenSerial = Connection.OpenSerial;
    if (Changed.empty() && !bInitial)
    {
        return;
    }

    FNetWriter& Item = BeginItem(ENetItem::Properties);
    Item.Write(Entry.Id);
    Item.Write(bInitial);
    Item.Write(static_cast<uint32>(Changed.size()));
    for (const int32 Index : Changed)
    {
        const std::span<const uint8> Bytes = Snapshot.Get(Index);
        Item.Write(static_cast<uint32>(Index == Count - 1 ? MovementPropertyIndex : Index));
        Item.WriteBytes(Bytes);
        Shadow.SetValue(static_cast<size_t>(Index), Bytes);
        Shadow.OpenReferences[static_cast<size_t>(Index)] = CountOpenReferences(Index);
    }
    EndItem(Connection, EMessageChannel::Reliable, ENetItem::Properties);
}

void FNetDriver::SendChangedSlots(FNetConnection& Connection, FNetActor& Entry)
{
    const FRepSnapshot& Snapshot = Entry.Snapshot;
    if (Entry.SharedItemVersion != Entry.SnapshotVersion)
    {
        Entry.SharedItemVersion = Entry.SnapshotVersion;
        Entry.SharedSlots.clear();
        for (int32 Index = 0; Index + 1 < Snapshot.Num(); ++Index)
        {
            if (Entry.SlotsChanged[static_cast<size_t>(Index)] != 0)
            {
                Entry.SharedSlots.push_back(Index);
            }
        }
        FNetWriter Item(std::move(Entry.SharedItem));
        Item.Write(Entry.Id);
        Item.Write(false);
        Item.Write(static_cast<uint32>(Entry.SharedSlots.size()));
        for (const int32 Index : Entry.SharedSlots)
        {
            Item.Write(static_cast<uint32>(Index));
            Item.WriteBytes(Snapshot.Get(Index));
        }
        Entry.SharedItem = Item.TakeBytes();
    }
    FNetConnection::FActorShadow& Shadow = Connection.Shadows[Entry.Id.Value];
    for (const int32 Index : Entry.SharedSlots)
    {
        // No references in this version: none open for the slot.
        Shadow.SetValue(static_cast<size_t>(Index), Snapshot.Get(Index));
        Shadow.OpenReferences[static_cast<size_t>(Index)] = 0;
    }
    Shadow.SyncedVersion = Entry.SnapshotVersion;
    Shadow.SyncedOpenSerial = Connection.OpenSerial;
    if (!Entry.SharedSlots.empty())
    {
        AppendItem(Connection, EMessageChannel::Reliable, ENetItem::Properties, Entry.SharedItem);
    }
}

void FNetDriver::CloseActor(FNetConnection& Connection, FNetObjectId Id)
{
    FNetWriter& Item = BeginItem(ENetItem::Destroy);
    Item.Write(Id);
    EndItem(Connection, EMessageChannel::Reliable, ENetItem::Destroy);
    Connection.Shadows[Id.Value] = FNetConnection::FActorShadow();
    Connection.SettledVersions[Id.Value] = 0;
    ++Connection.OpenSerial;
}

// ---------------------------------------------------------------------------------------------------
// Remote calls: the network side of the dispatch point

void FNetDriver::SendRemoteCall(AActor& Target, const FRemoteFunction& Function,
                                const FRemoteCallPayload& Payload)
{
    const FNetObjectId Id = GetNetId(&Target);
    if (Id.IsNone())
    {
        KAZ_LOG("FNetDriver::SendRemoteCall %s on %s not sent: the actor is not replicated",
                Function.GetName().ToString(), Target.GetName());
        return;
    }
    const EMessageChannel Channel =
        Function.IsReliable() ? EMessageChannel::Reliable : EMessageChannel::Unreliable;
    // The item is written once, with the buffer of the calls before (taken, so that a call issued while
    // this one is sent writes into its own): references travel as ids, the same for every connection.
    FNetWriter Call(std::move(CallBuffer));
    Call.Write(Id);
    Call.Write(Function.GetId());
    Payload.Write(Call, this);

    // A call for an actor the connection does not have yet creates it there first, so it never reaches a
    // client before its actor.
    const auto SendTo = [&](FNetConnection& Connection)
    {
        if (bServer && (!Connection.IsJoined() || !IsRelevant(Target, Connection)))
        {
            return;
        }
        if (bServer)
        {
            FNetActor* Entry = FindEntry(Id.Value);
            if (!Entry)
            {
                return;
            }
            if (!GetShadow(Connection, Id).bOpen)
            {
                OpenActor(Connection, *Entry, true);
            }
        }
        AppendItem(Connection, Channel, ENetItem::Call, Call.GetView());
    };
    if (!bServer)
    {
        if (!Connections.empty() && Connections.front()->IsJoined())
        {
            SendTo(*Connections.front());
        }
    }
    else if (Function.GetKind() == ERemoteCallKind::Client)
    {
        if (FNetConnection* Owner = GetOwningConnection(&Target))
        {
            SendTo(*Owner);
        }
    }
    else
    {
        for (const std::unique_ptr<FNetConnection>& Connection : Connections)
        {
            SendTo(*Connection);
        }
    }
    CallBuffer = Call.TakeBytes();
}

// ---------------------------------------------------------------------------------------------------
// Messages

FNetWriter& FNetDriver::BeginItem(ENetItem Kind)
{
    (void)Kind;
    Scratch.Reset();
    return Scratch;
}

void FNetDriver::EndItem(FNetConnection& Connection, EMessageChannel Channel, ENetItem Kind)
{
    AppendItem(Connection, Channel, Kind, Scratch.GetView());
}

void FNetDriver::AppendItem(FNetConnection& Connection, EMessageChannel Channel, ENetItem Kind,
                            std::span<const uint8> Bytes)
{
    const int32 ChannelIndex = static_cast<int32>(Channel);
    FNetWriter& Message = Connection.Pending[ChannelIndex];
    if (Message.Num() == 0)
    {
        Message.Write(static_cast<uint8>(Epoch & 0xFF));
        Message.Write(static_cast<uint8>(Epoch >> 8));
    }
    NetProtocol::AppendItem(Message, Kind, Bytes);
    if (Message.Num() >= MessageSoftLimit)
    {
        CloseMessage(Connection, Channel);
    }
}

void FNetDriver::CloseMessage(FNetConnection& Connection, EMessageChannel Channel)
{
    const int32 ChannelIndex = static_cast<int32>(Channel);
    FNetWriter& Message = Connection.Pending[ChannelIndex];
    if (Message.Num() > 0)
    {
        // The message joins the ready ones; the writer goes on in an empty one that was sent before.
        TArray<FNetWriter>& Ready = Connection.Ready[ChannelIndex];
        size_t& NumReady = Connection.NumReady[ChannelIndex];
        if (NumReady == Ready.size())
        {
            Ready.emplace_back();
        }
        std::swap(Message, Ready[NumReady]);
        ++NumReady;
    }
}

void FNetDriver::Drop(ENetDrop Reason, const FNetConnection& Connection)
{
    Drops.Add(Reason);
    KAZ_LOG("FNetDriver::HandleMessage dropped an item from %s: %s", Connection.RemoteAddress,
            FNetDropCounters::GetName(Reason));
}

void FNetDriver::HandleMessage(FNetConnection& Connection, EMessageChannel Channel,
                               std::span<const uint8> Bytes)
{
    (void)Channel;
    FNetReader Reader(Bytes, &ReadRejects);
    const uint8 EpochLow = Reader.Read<uint8>();
    const uint8 EpochHigh = Reader.Read<uint8>();
    if (Reader.HasFailed())
    {
        Drop(ENetDrop::MalformedMessage, Connection);
        return;
    }
    const uint16 MessageEpoch = static_cast<uint16>(EpochLow | (EpochHigh << 8));
    const FConnectionId ConnectionId = Connection.Id;
    while (!Reader.AtEnd())
    {
        const uint8 Kind = Reader.Read<uint8>();
        uint32 Length = Reader.Read<uint8>();
        if (Length == 255)
        {
            Length = Reader.Read<uint32>();
        }
        if (Reader.HasFailed() || Length > static_cast<uint32>(Reader.GetRemaining()))
        {
            Drop(ENetDrop::MalformedMessage, Connection);
            return;
        }
        FNetReader Item(Reader.ReadBytes(static_cast<int32>(Length)), &ReadRejects);
        if (bServer)
        {
            HandleServerItem(Connection, Kind, MessageEpoch, Item);
        }
        else
        {
            HandleClientItem(Connection, Kind, MessageEpoch, Item);
        }
        // An item may have closed the connection (a refusal, a hook).
        if (FindConnection(ConnectionId) != &Connection || Connection.State == ENetConnectionState::Refused)
        {
            return;
        }
    }
}

void FNetDriver::HandleServerItem(FNetConnection& Connection, uint8 Kind, uint16 MessageEpoch,
                                  FNetReader& Reader)
{
    switch (static_cast<ENetItem>(Kind))
    {
    case ENetItem::Hello:
    {
        const FString Options = Reader.Read<FString>();
        if (!Reader.CheckAtEnd())
        {
            return Drop(ENetDrop::MalformedMessage, Connection);
        }
        if (Connection.State != ENetConnectionState::Open)
        {
            return Drop(ENetDrop::OutOfSequence, Connection);
        }
        Connection.Options = Options;
        const FString Refusal = Hooks.PreLogin ? Hooks.PreLogin(Connection, Options) : FString();
        if (!Refusal.IsEmpty())
        {
            return Refuse(Connection, Refusal);
        }
        Connection.State = ENetConnectionState::Welcomed;
        FNetWriter& Item = BeginItem(ENetItem::Welcome);
        Item.Write(MapUrl);
        Item.Write(static_cast<uint32>(Epoch));
        EndItem(Connection, EMessageChannel::Reliable, ENetItem::Welcome);
        return;
    }
    case ENetItem::Join:
    {
        const FString Options = Reader.Read<FString>();
        if (!Reader.CheckAtEnd())
        {
            return Drop(ENetDrop::MalformedMessage, Connection);
        }
        if (Connection.State != ENetConnectionState::Welcomed || Connection.bJoinPending)
        {
            return Drop(ENetDrop::OutOfSequence, Connection);
        }
        if (MessageEpoch != Epoch)
        {
            return Drop(ENetDrop::StaleWorld, Connection);
        }
        Connection.Options = Options;
        Connection.bJoinPending = true;
        if (World.Get())
        {
            LogIn(Connection);
        }
        return;
    }
    case ENetItem::Call:
        if (!Connection.IsJoined())
        {
            return Drop(ENetDrop::OutOfSequence, Connection);
        }
        if (MessageEpoch != Epoch)
        {
            return Drop(ENetDrop::StaleWorld, Connection);
        }
        return HandleCall(Connection, Reader);
    case ENetItem::Welcome:
    case ENetItem::Refused:
    case ENetItem::Joined:
    case ENetItem::Travel:
    case ENetItem::Spawn:
    case ENetItem::Properties:
    case ENetItem::Role:
    case ENetItem::Destroy:
        return Drop(ENetDrop::WrongDirection, Connection);
    }
    Drop(ENetDrop::UnknownItem, Connection);
}

void FNetDriver::Refuse(FNetConnection& Connection, const FString& Text)
{
    KAZ_LOG("FNetDriver::Refuse %s: %s", Connection.RemoteAddress, Text);
    FNetWriter& Item = BeginItem(ENetItem::Refused);
    Item.Write(Text);
    EndItem(Connection, EMessageChannel::Reliable, ENetItem::Refused);
    Connection.State = ENetConnectionState::Refused;
}

void FNetDriver::LogIn(FNetConnection& Connection)
{
    Connection.bJoinPending = false;
    AActor* Controller = nullptr;
    FString Error;
    if (Hooks.Login)
    {
        Controller = Hooks.Login(Connection, Connection.Options, Error);
        if (!Controller)
        {
            return Refuse(Connection, Error.IsEmpty() ? FString("Login failed") : Error);
        }
    }
    Connection.PlayerController = Controller;
    Connection.State = ENetConnectionState::Joined;
    FNetWriter& Item = BeginItem(ENetItem::Joined);
    EndItem(Connection, EMessageChannel::Reliable, ENetItem::Joined);
    KAZ_LOG("FNetDriver::LogIn %s joined", Connection.RemoteAddress);
    if (Hooks.PostLogin)
    {
        Hooks.PostLogin(Connection);
    }
    (void)Item;
}

void FNetDriver::SendJoin(FNetConnection& Connection)
{
    Connection.bJoinSent = true;
    FNetWriter& Item = BeginItem(ENetItem::Join);
    Item.Write(ClientOptions);
    EndItem(Connection, EMessageChannel::Reliable, ENetItem::Join);
}

void FNetDriver::HandleClientItem(FNetConnection& Connection, uint8 Kind, uint16 MessageEpoch,
                                  FNetReader& Reader)
{
    const auto InWorld = [&]()
    {
        if (Connection.bWelcomeReceived && MessageEpoch != Epoch)
        {
            Drop(ENetDrop::StaleWorld, Connection);
            return false;
        }
        if (!Connection.bWelcomeReceived || !World.Get())
        {
            Drop(ENetDrop::OutOfSequence, Connection);
            return false;
        }
        return true;
    };
    switch (static_cast<ENetItem>(Kind))
    {
    case ENetItem::Welcome:
    case ENetItem::Travel:
    {
        const FString Url = Reader.Read<FString>();
        const uint32 NewEpoch = Reader.Read<uint32>();
        if (!Reader.CheckAtEnd() || NewEpoch > 0xFFFF)
        {
            return Drop(ENetDrop::MalformedMessage, Connection);
        }
        const bool bTravel = static_cast<ENetItem>(Kind) == ENetItem::Travel;
        if (bTravel != Connection.bWelcomeReceived)
        {
            return Drop(ENetDrop::OutOfSequence, Connection);
        }
        // A travel leaves the old world's replicas to the world's owner, who replaces the world; a
        // welcome keeps a world bound already (a map loaded before joining).
        if (bTravel)
        {
            DetachWorld();
        }
        Epoch = static_cast<uint16>(NewEpoch);
        Connection.State = ENetConnectionState::Welcomed;
        Connection.bWelcomeReceived = true;
        Connection.bJoinSent = false;
        const std::function<void(const FString&)>& Hook = bTravel ? Hooks.OnTravel : Hooks.OnWelcome;
        if (Hook)
        {
            Hook(Url);
        }
        if (World.Get() && !Connection.bJoinSent && FindConnection(Connection.Id) == &Connection)
        {
            SendJoin(Connection);
        }
        return;
    }
    case ENetItem::Refused:
    {
        const FString Text = Reader.Read<FString>();
        if (!Reader.CheckAtEnd())
        {
            return Drop(ENetDrop::MalformedMessage, Connection);
        }
        bRefused = true;
        RefusalText = Text;
        KAZ_LOG("FNetDriver::HandleClientItem refused: %s", Text);
        if (Hooks.OnRefused)
        {
            Hooks.OnRefused(Text);
        }
        return;
    }
    case ENetItem::Joined:
        if (!Reader.CheckAtEnd())
        {
            return Drop(ENetDrop::MalformedMessage, Connection);
        }
        if (!Connection.bJoinSent || Connection.State != ENetConnectionState::Welcomed)
        {
            return Drop(ENetDrop::OutOfSequence, Connection);
        }
        Connection.State = ENetConnectionState::Joined;
        if (Hooks.OnJoined)
        {
            Hooks.OnJoined();
        }
        return;
    case ENetItem::Spawn:
        return InWorld() ? HandleSpawn(Connection, Reader) : void();
    case ENetItem::Properties:
        return InWorld() ? HandleProperties(Connection, Reader) : void();
    case ENetItem::Role:
        return InWorld() ? HandleRole(Connection, Reader) : void();
    case ENetItem::Destroy:
        return InWorld() ? HandleDestroy(Connection, Reader) : void();
    case ENetItem::Call:
        return InWorld() ? HandleCall(Connection, Reader) : void();
    case ENetItem::Hello:
    case ENetItem::Join:
        return Drop(ENetDrop::WrongDirection, Connection);
    }
    Drop(ENetDrop::UnknownItem, Connection);
}

// ---------------------------------------------------------------------------------------------------
// Client: receiving actors

void FNetDriver::HandleSpawn(FNetConnection& Connection, FNetReader& Reader)
{
    const FNetObjectId Id = Reader.Read<FNetObjectId>();
    const FString ClassName = Reader.Read<FString>();
    const bool bStartup = Reader.Read<bool>();
    const FName Name = Reader.Read<FName>();
    const FVector Location = Reader.Read<FVector>();
    const FRotator Rotation = Reader.Read<FRotator>();
    const uint8 Role = Reader.Read<uint8>();
    if (!Reader.CheckAtEnd() || Id.IsNone() || !IsClientRole(Role) || !IsFinite(Location) ||
        !IsFinite(Rotation))
    {
        return Drop(ENetDrop::MalformedMessage, Connection);
    }
    if (FindEntry(Id.Value))
    {
        return Drop(ENetDrop::DuplicateActor, Connection);
    }
    UWorld* CurrentWorld = World.Get();
    AActor* Actor = nullptr;
    if (bStartup)
    {
        for (const std::unique_ptr<AActor>& Candidate : CurrentWorld->GetActorList())
        {
            if (Candidate->bNetStartup && !Candidate->IsPendingKill() && Candidate->GetFName() == Name &&
                Candidate->GetClass()->GetName() == ClassName && !IdsByActor.contains(Candidate.get()))
            {
                Actor = Candidate.get();
                break;
            }
        }
        if (!Actor)
        {
            return Drop(ENetDrop::UnknownStartupActor, Connection);
        }
    }
    else
    {
        UClass* Class = UClass::FindByName(ClassName);
        if (!Class || Class->IsAbstract() || !Class->IsChildOf(AActor::StaticClass()))
        {
            return Drop(ENetDrop::UnknownClass, Connection);
        }
        FActorSpawnParameters Parameters;
        Parameters.Name = Name;
        Parameters.bNoCollisionFail = true;
        Parameters.bNoFail = true;
        // Begin-play waits for the initial properties.
        Parameters.bDeferBeginPlay = true;
        Actor = CurrentWorld->SpawnActor(Class, &Location, &Rotation, Parameters);
        if (!Actor)
        {
            return Drop(ENetDrop::UnknownClass, Connection);
        }
    }
    Actor->Role = static_cast<ENetRole>(Role);
    Actor->RemoteRole = ROLE_Authority;
    Bind(*Actor, Id);
}

void FNetDriver::HandleProperties(FNetConnection& Connection, FNetReader& Reader)
{
    const FNetObjectId Id = Reader.Read<FNetObjectId>();
    const bool bInitial = Reader.Read<bool>();
    const uint32 Count = Reader.Read<uint32>();
    if (Reader.HasFailed())
    {
        return Drop(ENetDrop::MalformedMessage, Connection);
    }
    AActor* Actor = FindActor(Id);
    if (!Actor)
    {
        return Drop(ENetDrop::UnknownActor, Connection);
    }
    const FRepLayout& Layout = GetBoundLayout(Id);
    // Checked whole before anything is written, so that a bad item changes nothing.
    const std::span<const uint8> Values = Reader.ReadRemaining();
    {
        FNetReader Check(Values, &ReadRejects);
        for (uint32 Entry = 0; Entry < Count && Check.IsOk(); ++Entry)
        {
            const uint32 Index = Check.Read<uint32>();
            if (Check.IsOk() && !Layout.IsValidIndex(Index))
            {
                return Drop(ENetDrop::UnknownProperty, Connection);
            }
            if (Index == MovementPropertyIndex)
            {
                // A new place is checked as a spawn's is: it goes straight into the collision scene.
                const FVector Location = Check.Read<FVector>();
                const FRotator Rotation = Check.Read<FRotator>();
                if (Check.IsOk() && (!IsFinite(Location) || !IsFinite(Rotation)))
                {
                    return Drop(ENetDrop::MalformedMessage, Connection);
                }
                continue;
            }
            Layout.Skip(Index, Check, this);
        }
        if (!Check.CheckAtEnd())
        {
            return Drop(ENetDrop::MalformedMessage, Connection);
        }
    }
    FNetReader Apply(Values);
    for (uint32 Entry = 0; Entry < Count; ++Entry)
    {
        const uint32 Index = Apply.Read<uint32>();
        Layout.Read(Index, *Actor, Apply, this);
    }
    Actor->PostNetReceive();
    if (bInitial && !Actor->HasActorBegunPlay() && World.Get() && World->HasBegunPlay())
    {
        Actor->DispatchBeginPlay();
    }
}

void FNetDriver::HandleRole(FNetConnection& Connection, FNetReader& Reader)
{
    const FNetObjectId Id = Reader.Read<FNetObjectId>();
    const uint8 Role = Reader.Read<uint8>();
    if (!Reader.CheckAtEnd() || !IsClientRole(Role))
    {
        return Drop(ENetDrop::MalformedMessage, Connection);
    }
    AActor* Actor = FindActor(Id);
    if (!Actor)
    {
        return Drop(ENetDrop::UnknownActor, Connection);
    }
    Actor->Role = static_cast<ENetRole>(Role);
}

void FNetDriver::HandleDestroy(FNetConnection& Connection, FNetReader& Reader)
{
    const FNetObjectId Id = Reader.Read<FNetObjectId>();
    if (!Reader.CheckAtEnd())
    {
        return Drop(ENetDrop::MalformedMessage, Connection);
    }
    AActor* Actor = FindActor(Id);
    if (!Actor)
    {
        return Drop(ENetDrop::UnknownActor, Connection);
    }
    Unbind(Id);
    World->DestroyActor(Actor);
}

FNetDriver::FKnownFunction* FNetDriver::FindFunction(uint32 Id)
{
    // The registry is shared by every machine behind a lock; declarations live as long as the process, so
    // what was found once is kept here. An unknown id is asked again, and dropped again.
    const auto Known = KnownFunctions.find(Id);
    if (Known != KnownFunctions.end())
    {
        return &Known->second;
    }
    const FRemoteFunction* Function = FRemoteFunctionRegistry::Find(Id);
    if (!Function)
    {
        return nullptr;
    }
    FKnownFunction& Added = KnownFunctions[Id];
    Added.Function = Function;
    Added.Payload = Function->MakePayload();
    return &Added;
}

void FNetDriver::HandleCall(FNetConnection& Connection, FNetReader& Reader)
{
    const FNetObjectId Id = Reader.Read<FNetObjectId>();
    const uint32 FunctionId = Reader.Read<uint32>();
    if (Reader.HasFailed())
    {
        return Drop(ENetDrop::MalformedMessage, Connection);
    }
    FKnownFunction* Known = FindFunction(FunctionId);
    if (!Known)
    {
        return Drop(ENetDrop::UnknownFunction, Connection);
    }
    const FRemoteFunction* Function = Known->Function;
    const bool bToServer = Function->GetKind() == ERemoteCallKind::Server;
    if (bToServer != bServer)
    {
        return Drop(ENetDrop::WrongDirection, Connection);
    }
    AActor* Actor = FindActor(Id);
    if (!Actor || Actor->IsActorBeingDestroyed())
    {
        return Drop(ENetDrop::UnknownActor, Connection);
    }
    if (!Actor->IsA(Function->GetOwnerClass()))
    {
        return Drop(ENetDrop::UnknownFunction, Connection);
    }
    FRemoteCallPayload* Payload = Known->Payload.get();
    Payload->Read(Reader, this);
    if (!Reader.CheckAtEnd())
    {
        return Drop(ENetDrop::MalformedMessage, Connection);
    }
    if (bServer)
    {
        if (!IsOwnedBy(*Actor, Connection))
        {
            KAZ_LOG("FNetDriver::HandleCall %s on %s from %s dropped: that connection does not own the actor",
                    Function->GetName().ToString(), Actor->GetName(), Connection.RemoteAddress);
            Drops.Add(ENetDrop::NotOwner);
            return;
        }
        if (!Function->Validate(*Actor, *Payload))
        {
            return Drop(ENetDrop::ValidationFailed, Connection);
        }
    }
    RunRemoteCall(*Actor, *Function, *Payload, true);
}
