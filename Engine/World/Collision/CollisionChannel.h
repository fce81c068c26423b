#pragma once
// Object types of collision bodies. A query names the object types it wants to meet with an
// FCollisionObjectQueryParams.

#include "Core/Types.h"

enum ECollisionChannel : uint8
{
    ECC_WorldStatic,
    ECC_WorldDynamic,
    ECC_Pawn,
    ECC_PhysicsBody,
    ECC_Vehicle,
    ECC_Destructible,
    // Number of object types; not a type itself.
    ECC_MAX,
};

// Whether Channel is one of the object types above (a value cast from a wider integer may not be).
constexpr bool IsValidCollisionChannel(ECollisionChannel Channel)
{
    return static_cast<uint32>(Channel) < static_cast<uint32>(ECC_MAX);
}
