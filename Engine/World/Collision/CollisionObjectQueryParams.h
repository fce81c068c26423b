#pragma once
// FCollisionObjectQueryParams: the set of object types a query meets, one bit per ECollisionChannel.

#include "World/Collision/CollisionChannel.h"

struct FCollisionObjectQueryParams
{
    enum InitType
    {
        // Every object type.
        AllObjects,
        // Every object type but ECC_Pawn: traces that ships must not stop.
        AllButPawns,
    };

    // Bit (1 << channel) set for each object type in the set.
    uint32 ObjectTypesToQuery = 0;

    // The empty set: a query with it meets nothing.
    FCollisionObjectQueryParams() = default;
    explicit FCollisionObjectQueryParams(ECollisionChannel Channel) { AddObjectTypesToQuery(Channel); }
    explicit FCollisionObjectQueryParams(InitType Init)
    {
        for (uint8 Channel = 0; Channel < ECC_MAX; ++Channel)
        {
            AddObjectTypesToQuery(static_cast<ECollisionChannel>(Channel));
        }
        if (Init == AllButPawns)
        {
            RemoveObjectTypesToQuery(ECC_Pawn);
        }
    }

    static constexpr uint32 ToBit(ECollisionChannel Channel)
    {
        return IsValidCollisionChannel(Channel) ? (1u << static_cast<uint32>(Channel)) : 0u;
    }

    void AddObjectTypesToQuery(ECollisionChannel Channel) { ObjectTypesToQuery |= ToBit(Channel); }
    void RemoveObjectTypesToQuery(ECollisionChannel Channel) { ObjectTypesToQuery &= ~ToBit(Channel); }
    bool HasObjectType(ECollisionChannel Channel) const { return (ObjectTypesToQuery & ToBit(Channel)) != 0; }
    // False for the empty set.
    bool IsValid() const { return ObjectTypesToQuery != 0; }

    bool operator==(const FCollisionObjectQueryParams&) const = default;
};
