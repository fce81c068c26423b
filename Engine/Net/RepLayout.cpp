/*
 * Turns an actor's replicated values into byte ranges, one per slot, and reads single values back
 * by wire index. Build takes the slot order from the actor's own property list. Skip and Read
 * consume location and rotation in the order TakeSnapshot writes them, so the three must change
 * together.
 */
#include "Net/RepLayout.h"

#include "World/Actor.h"

FRepLayout FRepLayout::Build(const AActor& Actor)
{
    FRepLayout Layout;
    Actor.GetLifetimeReplicatedProps(Layout.Properties);
    return Layout;
}

void FRepLayout::TakeSnapshot(const AActor& Actor, const INetObjectMap& Map,
                              std::vector<uint32>*& ReferencedSlot, FRepSnapshot& Snapshot) const
{
    FNetWriter Writer(std::move(Snapshot.Bytes));
    const size_t Slots = static_cast<size_t>(NumSlots());
    // The extra entry closes the last slot: 3 properties make 4 slots and 5 offsets.
    Snapshot.Offsets.assign(Slots + 1, 0);
    Snapshot.Refs.resize(Slots);
    for (size_t Slot = 0; Slot < Slots; ++Slot)
    {
        Snapshot.Offsets[Slot] = static_cast<uint32>(Writer.Num());
        Snapshot.Refs[Slot].clear();
        ReferencedSlot = &Snapshot.Refs[Slot];
        if (Slot < static_cast<size_t>(Properties.Num()))
        {
            Properties[Slot].Property->Write(Actor, Writer, &Map);
        }
        else if (Actor.bReplicateMovement)
        {
            // Without bReplicateMovement nothing is written, so the last slot stays as an empty
            // range.
            Writer.Write(Actor.GetActorLocation());
            Writer.Write(Actor.GetActorRotation());
        }
    }
    // The caller's pointer must not keep aiming into Snapshot.Refs once the slots are done.
    ReferencedSlot = nullptr;
    Snapshot.Offsets[Slots] = static_cast<uint32>(Writer.Num());
    Snapshot.Bytes = Writer.TakeBytes();
}

// WireIndex must satisfy IsValidIndex, because any value but MovementPropertyIndex indexes
// Properties directly.
bool FRepLayout::Skip(uint32 WireIndex, FNetReader& Reader, const INetObjectMap* Map) const
{
    if (WireIndex == MovementPropertyIndex)
    {
        Reader.Read<FVector>();
        Reader.Read<FRotator>();
        return Reader.IsOk();
    }
    return Properties[WireIndex].Property->Skip(Reader, Map);
}

bool FRepLayout::Read(uint32 WireIndex, AActor& Actor, FNetReader& Reader, const INetObjectMap* Map) const
{
    if (WireIndex == MovementPropertyIndex)
    {
        const FVector Location = Reader.Read<FVector>();
        const FRotator Rotation = Reader.Read<FRotator>();
        if (Reader.IsOk())
        {
            Actor.SetActorLocationAndRotation(Location, Rotation);
        }
        return Reader.IsOk();
    }
    return Properties[WireIndex].Property->Read(Actor, Reader, Map);
}
