/*
 * Ties replicated actors to network ids and back. Bind creates an entry that the id-ordered Actors
 * list owns; the id tables, the awake list and the pending wakes hold raw pointers to it, so an
 * entry has to leave them before it is destroyed. Register picks an id and then binds, while
 * Forget and Unbind undo a binding from the actor's or the id's side. Actors bound on the server
 * during a pass wait in PendingWakes until EndPass.
 */
#include "Net/NetObjectRegistry.h"

#include "World/Actor.h"
#include "World/World.h"

#include <algorithm>

namespace
{
// The place of an id in a list kept in id order.
template <typename TList> auto FindPlace(TList& List, uint32 Id)
{
    // Gives the first entry whose id is not below Id, so callers still have to check for a match.
    // With ids 2, 5 and 9, looking for 6 gives the place of 9, which is where 6 would be inserted.
    return std::lower_bound(List.begin(), List.end(), Id,
                            [](const auto& Existing, uint32 Value) { return Existing->Id.Value < Value; });
}
} // namespace

FNetObjectId FNetObjectRegistry::GetNetId(const UObject* Object) const
{
    const auto Found = Object ? IdsByActor.find(Object) : IdsByActor.end();
    return Found != IdsByActor.end() ? FNetObjectId(Found->second) : FNetObjectId::None;
}

UObject* FNetObjectRegistry::FindObject(FNetObjectId Id) const
{
    return FindActor(Id);
}

AActor* FNetObjectRegistry::FindSparseActor(uint32 Id) const
{
    // The weak pointer gives null once the actor has gone, even while its entry is still bound.
    const FNetActor* Entry = FindEntry(Id);
    return Entry ? Entry->Actor.Get() : nullptr;
}

FNetActor* FNetObjectRegistry::FindEntry(uint32 Id) const
{
    if (Id < Dense.size())
    {
        return Dense[Id].Entry;
    }
    if (Id < DenseIdLimit)
    {
        return nullptr;
    }
    const auto Found = Sparse.find(Id);
    return Found != Sparse.end() ? Found->second : nullptr;
}

const FRepLayout& FNetObjectRegistry::GetLayout(const AActor& Actor)
{
    // Built from the first actor of the class and reused for later ones; entries keep pointers to
    // it.
    std::unique_ptr<FRepLayout>& Layout = Layouts[Actor.GetClass()];
    if (!Layout)
    {
        Layout = std::make_unique<FRepLayout>(FRepLayout::Build(Actor));
    }
    return *Layout;
}

FNetObjectId FNetObjectRegistry::Register(AActor& Actor)
{
    uint32 Value = 0;
    // With 4097 ids waiting the oldest is taken and 4096 stay held back; with fewer, the id comes
    // from NextId.
    if (ReleasedIds.size() > IdQuarantine)
    {
        Value = ReleasedIds.front();
        ReleasedIds.pop_front();
    }
    else
    {
        Value = NextId++;
    }
    const FNetObjectId Id(Value);
    Bind(Actor, Id);
    return Id;
}

void FNetObjectRegistry::Bind(AActor& Actor, FNetObjectId Id)
{
    auto Entry = std::make_unique<FNetActor>();
    Entry->Id = Id;
    Entry->Actor = &Actor;
    Entry->Key = &Actor;
    Entry->Layout = &GetLayout(Actor);
    if (Id.Value < DenseIdLimit)
    {
        if (Id.Value >= Dense.size())
        {
            // At least doubles, so ids rising one by one seldom cause a resize: with 8 slots, id 8
            // grows the table to 16.
            Dense.resize(std::max<size_t>(Id.Value + 1, Dense.size() * 2));
        }
        Dense[Id.Value] = {Entry.get(), &Actor, Entry->Layout};
    }
    else
    {
        Sparse[Id.Value] = Entry.get();
    }
    IdsByActor[&Actor] = Id.Value;
    // Ids mostly come in rising order: the place is nearly always the end.
    const auto Place = FindPlace(Actors, Id.Value);
    FNetActor& Bound = *Entry;
    if (Place != Actors.end() && (*Place)->Id == Id)
    {
        // The awake list may hold a raw pointer to the old entry, which the assignment below
        // destroys.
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
        WakeAfterPass(Bound);
    }
    else if (bServer)
    {
        SetAwake(Bound, true);
    }
}

void FNetObjectRegistry::Unbind(FNetObjectId Id)
{
    const FNetActor* Entry = FindEntry(Id.Value);
    if (!Entry)
    {
        return;
    }
    // The actor may already be gone; its address is the key all the same.
    const auto Key = IdsByActor.find(Entry->Key);
    // An actor bound to 5 and later to 9 has 9 here; unbinding 5 must then leave the newer id in
    // place.
    if (Key != IdsByActor.end() && Key->second == Id.Value)
    {
        IdsByActor.erase(Key);
    }
    EraseEntry(Id.Value);
}

FNetObjectId FNetObjectRegistry::Forget(const UObject& Actor)
{
    const auto Found = IdsByActor.find(&Actor);
    if (Found == IdsByActor.end())
    {
        return FNetObjectId::None;
    }
    const FNetObjectId Id(Found->second);
    IdsByActor.erase(Found);
    EraseEntry(Id.Value);
    if (bServer)
    {
        ReleasedIds.push_back(Id.Value);
    }
    return Id;
}

void FNetObjectRegistry::EraseEntry(uint32 Id)
{
    if (Id < Dense.size())
    {
        Dense[Id] = {};
    }
    else
    {
        Sparse.erase(Id);
    }
    const auto Place = FindPlace(Actors, Id);
    if (Place != Actors.end() && (*Place)->Id.Value == Id)
    {
        SetAwake(**Place, false);
        std::erase(PendingWakes, Place->get());
        Actors.erase(Place);
    }
}

void FNetObjectRegistry::BindWorld(UWorld& InWorld)
{
    World = &InWorld;
    for (const std::unique_ptr<AActor>& Actor : InWorld.GetActorList())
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
}

void FNetObjectRegistry::Clear()
{
    World.Reset();
    Actors.clear();
    Awake.clear();
    PendingWakes.clear();
    Dense.clear();
    Sparse.clear();
    IdsByActor.clear();
    // Numbering starts over, so an id from before Clear can name another actor afterwards.
    NextId = 1;
    ReleasedIds.clear();
}

void FNetObjectRegistry::SetAwake(FNetActor& Entry, bool bAwake)
{
    const auto Place = FindPlace(Awake, Entry.Id.Value);
    // Only this very entry counts as listed, so a repeated call neither adds it twice nor removes
    // another.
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

void FNetObjectRegistry::EndPass()
{
    bInPass = false;
    // An entry may be queued more than once; SetAwake inserts it just the first time.
    for (FNetActor* Entry : PendingWakes)
    {
        SetAwake(*Entry, true);
    }
    PendingWakes.clear();
}
