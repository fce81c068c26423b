#include "Net/ReplicationServer.h"

#include "Net/NetMessages.h"
#include "Net/NetRelevance.h"
#include "World/World.h"

#include <algorithm>

namespace
{
// Records the ids that a property's bytes refer to, so that a reference the connection cannot resolve
// yet is sent again once it can.
class FRecordingMap final : public INetObjectMap
{
public:
    explicit FRecordingMap(const FNetObjectRegistry& InRegistry) : Registry(InRegistry) {}
    FNetObjectId GetNetId(const UObject* Object) const override
    {
        const FNetObjectId Id = Registry.GetNetId(Object);
        if (!Id.IsNone() && Referenced)
        {
            Referenced->push_back(Id.Value);
        }
        return Id;
    }
    UObject* FindObject(FNetObjectId Id) const override { return Registry.FindObject(Id); }

    std::vector<uint32>* Referenced = nullptr;

private:
    const FNetObjectRegistry& Registry;
};

// Whether an actor read this pass may sleep: plain and asking for dormancy.
bool StaysDormant(const FNetActor& Entry)
{
    return Entry.PassActor && Entry.PassPlainVersion != 0 && Entry.PassActor->NetDormancy == DORM_DormantAll;
}
} // namespace

void FReplicationServer::Replicate(UWorld& World)
{
    ++Pass;
    // Actors that became replicated after their spawn. The world lists its actors in spawn order, and
    // those registered at their spawn have their ids in the same order: walking both together finds
    // nearly every registered actor without a lookup.
    const std::vector<std::unique_ptr<FNetActor>>& Actors = Registry.GetActors();
    size_t Expected = 0;
    for (const std::unique_ptr<AActor>& Actor : World.GetActorList())
    {
        if (!Actor->bReplicates || Actor->IsPendingKill())
        {
            continue;
        }
        if (Expected < Actors.size() && Actors[Expected]->Key == Actor.get())
        {
            ++Expected;
        }
        else if (!Registry.Contains(Actor.get()))
        {
            Registry.Register(*Actor);
        }
    }
    const std::vector<std::unique_ptr<FNetConnection>>& Connections = Session.GetConnections();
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
    // Actors that wake or register while the pass runs (from PreReplication) join the awake list after it.
    Registry.BeginPass();
    std::vector<FNetActor*>& Awake = Registry.GetAwake();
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
        FConnectionReplication& Held = Connection.GetReplication();
        const AActor* Controller = Connection.GetPlayerController();
        // First every actor the connection gains or loses, then the properties: a reference to an actor
        // created in the same pass then already resolves on the client.
        PassWork.clear();
        if (Held.bDormantSweep)
        {
            // Once after joining: every actor in id order, the dormant ones among them.
            Held.bDormantSweep = false;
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
                if (Plain.PlainVersion != 0 && Plain.Id < Held.SettledVersions.size() &&
                    Held.SettledVersions[Plain.Id] == Plain.PlainVersion)
                {
                    continue;
                }
                ConsiderActor(Connection, *Awake[Index], Plain.PlainVersion, Controller);
            }
        }
        for (FNetActor* Entry : PassWork)
        {
            FActorShadow& Shadow = Held.Shadows[Entry->Id.Value];
            const ENetRole Role = NetRelevance::RoleFor(*Entry->PassActor, Entry->bPassUnowned, Controller);
            if (Role != Shadow.SentRole)
            {
                Scratch.Reset();
                NetMessages::WriteRole(Scratch, Entry->Id, static_cast<uint8>(Role));
                SendScratch(Connection, ENetItem::Role);
                Shadow.SentRole = Role;
            }
            SendProperties(Connection, *Entry, !Shadow.HasValues(), false);
            NoteSettled(Held, Entry->Id.Value, Entry->PassPlainVersion);
        }
    }
    // Every joined connection now holds each plain actor as it was read this pass: those asking for
    // dormancy sleep from here on. A connection joining later sweeps them.
    for (size_t Index = 0; Index < Awake.size();)
    {
        FNetActor& Entry = *Awake[Index];
        if (StaysDormant(Entry))
        {
            Entry.bDormant = true;
            Awake.erase(Awake.begin() + static_cast<std::ptrdiff_t>(Index));
        }
        else
        {
            ++Index;
        }
    }
    Registry.EndPass();
}

void FReplicationServer::ConsiderActor(FNetConnection& Connection, FNetActor& Entry, uint64 PlainVersion,
                                       const AActor* Controller)
{
    if (!Entry.PassActor)
    {
        return;
    }
    FConnectionReplication& Held = Connection.GetReplication();
    const bool bRelevant = NetRelevance::IsRelevant(*Entry.PassActor, Entry.bPassUnowned, Controller);
    const bool bOpen = Held.GetShadow(Entry.Id.Value).bOpen;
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
    const FActorShadow& Shadow = Held.Shadows[Entry.Id.Value];
    if (Shadow.HasValues() && Shadow.SyncedVersion == Entry.SnapshotVersion &&
        (!Entry.bSnapshotHasReferences || Shadow.SyncedOpenSerial == Held.OpenSerial) &&
        NetRelevance::RoleFor(*Entry.PassActor, Entry.bPassUnowned, Controller) == Shadow.SentRole)
    {
        NoteSettled(Held, Entry.Id.Value, PlainVersion);
        return;
    }
    PassWork.push_back(&Entry);
}

void FReplicationServer::SweepDormant(FNetConnection& Connection, FNetActor& Entry, const AActor* Controller)
{
    // Held already (sent with a remote call, say): what changed since waits for a flush, as everywhere.
    if (Connection.GetReplication().GetShadow(Entry.Id.Value).bOpen)
    {
        return;
    }
    // The connection gains it: read it as it is now, once per pass however many connections gain it.
    if (Entry.SnapshotPass != Pass)
    {
        PrepareForPass(Entry);
        if (Entry.PassActor && !StaysDormant(Entry))
        {
            Registry.WakeAfterPass(Entry);
        }
    }
    ConsiderActor(Connection, Entry, Entry.PassPlainVersion, Controller);
}

void FReplicationServer::NoteSettled(FConnectionReplication& Held, uint32 Id, uint64 PlainVersion)
{
    // Only a connection that holds exactly this version, as a simulated proxy, may skip the actor.
    const FActorShadow& Shadow = Held.Shadows[Id];
    const bool bSettled = PlainVersion != 0 && Shadow.bOpen && Shadow.HasValues() &&
                          Shadow.SentRole == ROLE_SimulatedProxy && Shadow.SyncedVersion == PlainVersion;
    if (Id < Held.SettledVersions.size())
    {
        Held.SettledVersions[Id] = bSettled ? PlainVersion : 0;
    }
}

void FReplicationServer::PrepareForPass(FNetActor& Entry)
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

void FReplicationServer::FlushActorDormancy(AActor& Actor)
{
    // Awake for the next pass, which reads it once; it sleeps again after it when it is still dormant.
    const FNetObjectId Id = Registry.GetNetId(&Actor);
    if (Id.IsNone())
    {
        return;
    }
    if (FNetActor* Entry = Registry.FindEntry(Id.Value); Entry && Entry->bDormant)
    {
        if (Registry.IsInPass())
        {
            Registry.WakeAfterPass(*Entry);
        }
        else
        {
            Registry.SetAwake(*Entry, true);
        }
    }
}

void FReplicationServer::OnActorGone(FNetObjectId Id)
{
    for (const std::unique_ptr<FNetConnection>& Connection : Session.GetConnections())
    {
        if (Connection->GetReplication().IsOpen(Id.Value))
        {
            CloseActor(*Connection, Id);
        }
    }
}

const FRepSnapshot& FReplicationServer::TakeSnapshot(FNetActor& Entry, bool bFresh)
{
    if (bFresh || Entry.SnapshotPass != Pass || Entry.Snapshot.Offsets.empty())
    {
        AActor& Actor = *Entry.Actor.Get();
        Actor.PreReplication();
        FRecordingMap Map(Registry);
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

void FReplicationServer::OpenActor(FNetConnection& Connection, FNetActor& Entry, bool bWithProperties)
{
    AActor* Actor = Entry.Actor.Get();
    FConnectionReplication& Held = Connection.GetReplication();
    FActorShadow& Shadow = Held.GetShadow(Entry.Id.Value);
    Shadow = FActorShadow();
    Held.SettledVersions[Entry.Id.Value] = 0;
    Shadow.bOpen = true;
    ++Held.OpenSerial;
    Shadow.SentRole = NetRelevance::RoleFor(*Actor, Connection.GetPlayerController());

    Scratch.Reset();
    NetMessages::WriteSpawn(Scratch, Entry.Id, Actor->GetClass()->GetName(), Actor->bNetStartup,
                            Actor->GetFName(), Actor->GetActorLocation(), Actor->GetActorRotation(),
                            static_cast<uint8>(Shadow.SentRole));
    SendScratch(Connection, ENetItem::Spawn);
    if (bWithProperties)
    {
        SendProperties(Connection, Entry, true, true);
    }
}

void FReplicationServer::SendProperties(FNetConnection& Connection, FNetActor& Entry, bool bInitial,
                                        bool bFresh)
{
    const FRepSnapshot& Snapshot = TakeSnapshot(Entry, bFresh);
    FConnectionReplication& Held = Connection.GetReplication();
    FActorShadow& Shadow = Held.Shadows[Entry.Id.Value];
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
            Open += Referenced < Held.Shadows.size() && Held.Shadows[Referenced].bOpen ? 1 : 0;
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
    Shadow.SyncedOpenSerial = Held.OpenSerial;
    if (Changed.empty() && !bInitial)
    {
        return;
    }

    Scratch.Reset();
    NetMessages::WritePropertiesHeader(Scratch, Entry.Id, bInitial, Changed.size());
    for (const int32 Index : Changed)
    {
        const std::span<const uint8> Bytes = Snapshot.Get(Index);
        NetMessages::WritePropertyIndex(Scratch, Index == Count - 1 ? MovementPropertyIndex
                                                                    : static_cast<uint16>(Index));
        Scratch.WriteBytes(Bytes);
        Shadow.SetValue(static_cast<size_t>(Index), Bytes);
        Shadow.OpenReferences[static_cast<size_t>(Index)] = CountOpenReferences(Index);
    }
    SendScratch(Connection, ENetItem::Properties);
}

void FReplicationServer::SendChangedSlots(FNetConnection& Connection, FNetActor& Entry)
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
        NetMessages::WritePropertiesHeader(Item, Entry.Id, false, Entry.SharedSlots.size());
        for (const int32 Index : Entry.SharedSlots)
        {
            NetMessages::WritePropertyIndex(Item, static_cast<uint16>(Index));
            Item.WriteBytes(Snapshot.Get(Index));
        }
        Entry.SharedItem = Item.TakeBytes();
    }
    FConnectionReplication& Held = Connection.GetReplication();
    FActorShadow& Shadow = Held.Shadows[Entry.Id.Value];
    for (const int32 Index : Entry.SharedSlots)
    {
        // No references in this version: none open for the slot.
        Shadow.SetValue(static_cast<size_t>(Index), Snapshot.Get(Index));
        Shadow.OpenReferences[static_cast<size_t>(Index)] = 0;
    }
    Shadow.SyncedVersion = Entry.SnapshotVersion;
    Shadow.SyncedOpenSerial = Held.OpenSerial;
    if (!Entry.SharedSlots.empty())
    {
        Session.Send(Connection, EMessageChannel::Reliable, ENetItem::Properties, Entry.SharedItem);
    }
}

void FReplicationServer::CloseActor(FNetConnection& Connection, FNetObjectId Id)
{
    Scratch.Reset();
    NetMessages::WriteDestroy(Scratch, Id);
    SendScratch(Connection, ENetItem::Destroy);
    FConnectionReplication& Held = Connection.GetReplication();
    Held.Shadows[Id.Value] = FActorShadow();
    Held.SettledVersions[Id.Value] = 0;
    ++Held.OpenSerial;
}

void FReplicationServer::SendScratch(FNetConnection& Connection, ENetItem Kind)
{
    Session.Send(Connection, EMessageChannel::Reliable, Kind, Scratch.GetView());
}

FNetConnection* FReplicationServer::GetOwningConnection(const AActor& Actor) const
{
    for (const std::unique_ptr<FNetConnection>& Connection : Session.GetConnections())
    {
        if (Connection->GetPlayerController() &&
            NetRelevance::IsOwnedBy(Actor, Connection->GetPlayerController()))
        {
            return Connection.get();
        }
    }
    return nullptr;
}

void FReplicationServer::DestroyConnectionActors(UWorld* World, FNetConnection& Connection)
{
    AActor* Controller = Connection.GetPlayerController();
    if (!World || !Controller)
    {
        return;
    }
    TArray<AActor*> Doomed;
    for (const std::unique_ptr<AActor>& Actor : World->GetActorList())
    {
        if (!Actor->IsPendingKill() && Actor.get() != Controller &&
            NetRelevance::IsOwnedBy(*Actor, Controller))
        {
            Doomed.Add(Actor.get());
        }
    }
    Doomed.Add(Controller);
    Connection.SetPlayerController(nullptr);
    for (AActor* Actor : Doomed)
    {
        World->DestroyActor(Actor);
    }
}
