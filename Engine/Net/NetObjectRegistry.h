#pragma once
// FNetObjectRegistry: one machine's table of replicated actors and their network ids. The server hands
// ids out from 1, kept for the actor's life; a client binds the ids the server names. The ids of actors
// gone are handed out again, the oldest first, once IdQuarantine others have gone since: the tables
// indexed by id (here, on every client, and per connection on the server) are then sized by the actors
// alive plus the quarantine, not by every actor a long match ever spawned (players joining and leaving,
// collectibles taken), and a message about the old actor still on its way (an unreliable call that
// crossed the destruction) has long been delivered or lost before its id names another. Beside the ids it
// keeps each class's property layout and, on the server, which actors the replication pass looks at (the
// awake ones: all but the dormant).

#include "Net/NetSerialization.h"
#include "Net/RepLayout.h"
#include "Object/WeakObjectPtr.h"
#include "World/World.h"

#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class UClass;

// One replicated actor on this machine, and what the server's pass keeps of it.
struct FNetActor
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
    // the connections that hold the previous version.
    uint64 SharedItemVersion = 0;
    std::vector<int32> SharedSlots;
    TArray<uint8> SharedItem;
    // Server, valid during one replication pass only: the actor (null once destroyed), and whether it has
    // no owner (then it belongs to no connection unless it is that connection's player controller).
    AActor* PassActor = nullptr;
    bool bPassUnowned = false;
    // The snapshot version when the actor is plain this pass (no owner, no references, relevant to all,
    // nobody's player controller), else 0.
    uint64 PassPlainVersion = 0;
    // Server: left out of passes (not in the awake list) until its dormancy is flushed.
    bool bDormant = false;
};

class FNetObjectRegistry final : public INetObjectMap
{
public:
    explicit FNetObjectRegistry(bool bInServer) : bServer(bInServer) {}
    FNetObjectRegistry(const FNetObjectRegistry&) = delete;
    FNetObjectRegistry& operator=(const FNetObjectRegistry&) = delete;

    FNetObjectId GetNetId(const UObject* Object) const override;
    UObject* FindObject(FNetObjectId Id) const override;
    // The bound actor with this id, null when there is none or no world is bound.
    AActor* FindActor(FNetObjectId Id) const
    {
        if (Id.Value < Dense.size())
        {
            AActor* Actor = Dense[Id.Value].Actor;
            return Actor && World.Get() ? Actor : nullptr;
        }
        return FindSparseActor(Id.Value);
    }
    FNetActor* FindEntry(uint32 Id) const;
    bool Contains(const UObject* Object) const { return IdsByActor.contains(Object); }
    // The layout of a bound actor's class.
    const FRepLayout& GetBoundLayout(FNetObjectId Id) const
    {
        return Id.Value < Dense.size() ? *Dense[Id.Value].Layout : *FindEntry(Id.Value)->Layout;
    }

    // Server: gives the actor the next id.
    FNetObjectId Register(AActor& Actor);
    // Binds the actor to an id (a client: the server's); an entry there before is replaced.
    void Bind(AActor& Actor, FNetObjectId Id);
    // Forgets the id and the actor bound to it (which may have gone already).
    void Unbind(FNetObjectId Id);
    // Forgets the actor; its id, or None when it had none.
    FNetObjectId Forget(const UObject& Actor);
    // Binds the world whose actors get ids; no actor is found while there is none (or it has gone). The
    // replicated actors in it already are the map's own ("startup") actors, matched by name between the
    // server and its clients; on a client they become simulated proxies, since the server's copy acts.
    void BindWorld(UWorld& InWorld);
    UWorld* GetWorld() const { return World.Get(); }
    // Forgets every actor and the world.
    void Clear();

    // Every bound actor, in id order (which is spawn order on the server).
    const std::vector<std::unique_ptr<FNetActor>>& GetActors() const { return Actors; }
    // Server: the actors a pass looks at, in id order.
    std::vector<FNetActor*>& GetAwake() { return Awake; }
    // Server: puts the actor in or out of the awake list. While a pass runs (BeginPass .. EndPass) an
    // actor woken waits for the pass to end.
    void SetAwake(FNetActor& Entry, bool bAwake);
    void WakeAfterPass(FNetActor& Entry) { PendingWakes.push_back(&Entry); }
    void BeginPass() { bInPass = true; }
    // Wakes the actors that asked during the pass.
    void EndPass();
    bool IsInPass() const { return bInPass; }

private:
    AActor* FindSparseActor(uint32 Id) const;
    const FRepLayout& GetLayout(const AActor& Actor);
    void EraseEntry(uint32 Id);

    bool bServer;
    TWeakObjectPtr<UWorld> World;
    // Replicated actors in id order. A flat list, since replication walks every actor for every connection
    // each pass.
    std::vector<std::unique_ptr<FNetActor>> Actors;
    std::vector<FNetActor*> Awake;
    // Actors bound or woken while a pass ran: awake from the next pass on.
    std::vector<FNetActor*> PendingWakes;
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
    std::vector<FDenseEntry> Dense;
    std::unordered_map<uint32, FNetActor*> Sparse;
    std::unordered_map<const UObject*, uint32> IdsByActor;
    uint32 NextId = 1;
    // Server: the ids of actors gone, oldest first.
    static constexpr size_t IdQuarantine = 4096;
    std::deque<uint32> ReleasedIds;
    std::map<const UClass*, std::unique_ptr<FRepLayout>> Layouts;
};
