/*
 * Turns single server items into changes on local actors, with the network id in each item as the
 * only link between them. A spawn item binds an id to an actor, and the later properties, role and
 * destroy items look the actor up by that id in the shared registry, so they have an effect only
 * between its spawn and its destroy. An actor spawned here starts play only when its initial
 * properties item arrives.
 */
#include "Net/ReplicationClient.h"

#include "Net/NetMessages.h"
#include "World/World.h"

#include <cmath>

namespace
{
// A place off the wire: NaN or infinite coordinates would poison the collision scene.
bool IsFinite(const FVector& V)
{
    return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z);
}

bool IsFinite(const FRotator& R)
{
    return std::isfinite(R.Pitch) && std::isfinite(R.Yaw) && std::isfinite(R.Roll);
}

// The role is a raw byte off the wire that gets cast to ENetRole, so only the two proxy roles
// pass. An item can never give this client ROLE_Authority over a replicated actor.
bool IsClientRole(uint8 Role)
{
    return Role == ROLE_SimulatedProxy || Role == ROLE_AutonomousProxy;
}
} // namespace

void FReplicationClient::HandleSpawn(const FNetConnection& Connection, FNetReader& Item)
{
    const FString& From = Connection.GetRemoteAddress();
    NetMessages::FSpawnItem Spawn;
    if (!NetMessages::ReadSpawn(Item, Spawn) || Spawn.Id.IsNone() || !IsClientRole(Spawn.Role) ||
        !IsFinite(Spawn.Location) || !IsFinite(Spawn.Rotation))
    {
        return Drops.Note(ENetDrop::MalformedMessage, From);
    }
    // An id stays bound to one actor until a destroy item unbinds it. The same actor can therefore
    // be spawned again under its id after a destroy, but not before.
    if (Registry.FindEntry(Spawn.Id.Value))
    {
        return Drops.Note(ENetDrop::DuplicateActor, From);
    }
    UWorld* World = Registry.GetWorld();
    AActor* Actor = nullptr;
    if (Spawn.bStartup)
    {
        for (const std::unique_ptr<AActor>& Candidate : World->GetActorList())
        {
            // Skipping candidates already in the registry keeps one actor from being bound to two
            // ids.
            if (Candidate->bNetStartup && !Candidate->IsPendingKill() &&
                Candidate->GetFName() == Spawn.Name && Candidate->GetClass()->GetName() == Spawn.ClassName &&
                !Registry.Contains(Candidate.get()))
            {
                Actor = Candidate.get();
                break;
            }
        }
        if (!Actor)
        {
            return Drops.Note(ENetDrop::UnknownStartupActor, From);
        }
    }
    else
    {
        UClass* Class = UClass::FindByName(Spawn.ClassName);
        if (!Class || Class->IsAbstract() || !Class->IsChildOf(AActor::StaticClass()))
        {
            return Drops.Note(ENetDrop::UnknownClass, From);
        }
        FActorSpawnParameters Parameters;
        Parameters.Name = Spawn.Name;
        Parameters.bNoCollisionFail = true;
        Parameters.bNoFail = true;
        // Begin-play waits for the initial properties.
        Parameters.bDeferBeginPlay = true;
        Actor = World->SpawnActor(Class, &Spawn.Location, &Spawn.Rotation, Parameters);
        if (!Actor)
        {
            return Drops.Note(ENetDrop::UnknownClass, From);
        }
    }
    // Both branches meet here. The spawn's location and rotation went only to a newly spawned
    // actor; a matched startup actor keeps the place it has.
    Actor->Role = static_cast<ENetRole>(Spawn.Role);
    Actor->RemoteRole = ROLE_Authority;
    Registry.Bind(*Actor, Spawn.Id);
}

// Walks the same bytes twice, first to check and then to apply. With 3 properties, an item holding
// a good entry for index 0 and then one whose index is neither below 3 nor the movement index is
// dropped in the first walk, so property 0 keeps its old value.
void FReplicationClient::HandleProperties(const FNetConnection& Connection, FNetReader& Item)
{
    const FString& From = Connection.GetRemoteAddress();
    FNetObjectId Id;
    bool bInitial = false;
    uint32 Count = 0;
    if (!NetMessages::ReadPropertiesHeader(Item, Id, bInitial, Count))
    {
        return Drops.Note(ENetDrop::MalformedMessage, From);
    }
    AActor* Actor = Registry.FindActor(Id);
    if (!Actor)
    {
        return Drops.Note(ENetDrop::UnknownActor, From);
    }
    const FRepLayout& Layout = Registry.GetBoundLayout(Id);
    // Checked whole before anything is written, so that a bad item changes nothing.
    const std::span<const uint8> Values = Item.ReadRemaining();
    {
        FNetReader Check(Values, &Rejects);
        // Count comes off the wire, so the reader's state also ends the loop: a count of 1000 with
        // bytes for two entries stops at the third.
        for (uint32 Entry = 0; Entry < Count && Check.IsOk(); ++Entry)
        {
            uint32 Index = 0;
            if (!NetMessages::ReadPropertyIndex(Check, Index))
            {
                // The index is cut off: its default of 0 must not be used (a class that replicates
                // nothing has no slot 0). The check at the end drops the item.
                break;
            }
            if (!Layout.IsValidIndex(Index))
            {
                return Drops.Note(ENetDrop::UnknownProperty, From);
            }
            if (Index == MovementPropertyIndex)
            {
                // A new place is checked as a spawn's is: it goes straight into the collision scene.
                const FVector Location = Check.Read<FVector>();
                const FRotator Rotation = Check.Read<FRotator>();
                if (Check.IsOk() && (!IsFinite(Location) || !IsFinite(Rotation)))
                {
                    return Drops.Note(ENetDrop::MalformedMessage, From);
                }
                continue;
            }
            Layout.Skip(Index, Check, &Registry);
        }
        if (!Check.CheckAtEnd())
        {
            return Drops.Note(ENetDrop::MalformedMessage, From);
        }
    }
    // Results go unchecked here because the first walk read these same bytes with the same layout.
    FNetReader Apply(Values);
    for (uint32 Entry = 0; Entry < Count; ++Entry)
    {
        uint32 Index = 0;
        NetMessages::ReadPropertyIndex(Apply, Index);
        Layout.Read(Index, *Actor, Apply, &Registry);
    }
    // Runs once per item, after the last entry, so the actor sees all of the item's values
    // together.
    Actor->PostNetReceive();
    UWorld* World = Registry.GetWorld();
    // The server sends the initial item even with no properties in it, so an actor that replicates
    // nothing still begins play here. The HasActorBegunPlay test keeps an actor already in play
    // from starting twice.
    if (bInitial && !Actor->HasActorBegunPlay() && World && World->HasBegunPlay())
    {
        Actor->DispatchBeginPlay();
    }
}

void FReplicationClient::HandleRole(const FNetConnection& Connection, FNetReader& Item)
{
    FNetObjectId Id;
    uint8 Role = 0;
    if (!NetMessages::ReadRole(Item, Id, Role) || !IsClientRole(Role))
    {
        return Drops.Note(ENetDrop::MalformedMessage, Connection.GetRemoteAddress());
    }
    AActor* Actor = Registry.FindActor(Id);
    if (!Actor)
    {
        return Drops.Note(ENetDrop::UnknownActor, Connection.GetRemoteAddress());
    }
    Actor->Role = static_cast<ENetRole>(Role);
}

void FReplicationClient::HandleDestroy(const FNetConnection& Connection, FNetReader& Item)
{
    FNetObjectId Id;
    if (!NetMessages::ReadDestroy(Item, Id))
    {
        return Drops.Note(ENetDrop::MalformedMessage, Connection.GetRemoteAddress());
    }
    AActor* Actor = Registry.FindActor(Id);
    if (!Actor)
    {
        return Drops.Note(ENetDrop::UnknownActor, Connection.GetRemoteAddress());
    }
    // The actor is looked up before this, since its id no longer leads to it afterwards.
    Registry.Unbind(Id);
    Registry.GetWorld()->DestroyActor(Actor);
}
