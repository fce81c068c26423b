#pragma once
// FRepLayout: the replicated properties of one class, as its GetLifetimeReplicatedProps lists them, plus
// one last slot for the actor's place (location and rotation) when the actor has bReplicateMovement.
// FRepSnapshot holds one actor's values as bytes, one range per slot, so that what a connection last
// received can be compared byte for byte.

#include "Net/LifetimeProperty.h"
#include "Net/NetProtocol.h"

#include <span>
#include <vector>

class AActor;

struct FRepSnapshot
{
    TArray<uint8> Bytes;
    // Slot I's bytes are [Offsets[I], Offsets[I + 1]).
    std::vector<uint32> Offsets;
    // Per slot, the network ids its bytes refer to.
    std::vector<std::vector<uint32>> Refs;

    int32 Num() const { return Offsets.empty() ? 0 : static_cast<int32>(Offsets.size()) - 1; }
    std::span<const uint8> Get(int32 Slot) const
    {
        return std::span<const uint8>(Bytes).subspan(Offsets[static_cast<size_t>(Slot)],
                                                     Offsets[static_cast<size_t>(Slot) + 1] -
                                                         Offsets[static_cast<size_t>(Slot)]);
    }
};

struct FRepLayout
{
    TArray<FLifetimeProperty> Properties;

    static FRepLayout Build(const AActor& Actor);

    // Slots: the properties, then the place.
    int32 NumSlots() const { return Properties.Num() + 1; }
    // Whether a wire index names a property of this layout (or the place).
    bool IsValidIndex(uint32 WireIndex) const
    {
        return WireIndex == MovementPropertyIndex || WireIndex < static_cast<uint32>(Properties.Num());
    }

    // Every slot's bytes; while slot I is written, ReferencedSlot points at Snapshot.Refs[I].
    void TakeSnapshot(const AActor& Actor, const INetObjectMap& Map, std::vector<uint32>*& ReferencedSlot,
                      FRepSnapshot& Snapshot) const;
    bool Skip(uint32 WireIndex, FNetReader& Reader, const INetObjectMap* Map) const;
    bool Read(uint32 WireIndex, AActor& Actor, FNetReader& Reader, const INetObjectMap* Map) const;
};
