#pragma once
// Which connection an actor belongs to, which connections it goes to and with what role: the rules the
// server's replication and its remote calls share, written once.
//
//   owned by a connection   its owner chain reaches the connection's player controller
//   relevant                to every connection, but an actor with bOnlyRelevantToOwner to its owner's only
//   role on a client        ROLE_AutonomousProxy for the connection's own controller, and for an actor of
//                           that connection whose RemoteRole is ROLE_AutonomousProxy; else simulated

#include "World/Actor.h"

namespace NetRelevance
{
// Owner chains longer than this are treated as cut (they can only be cycles).
inline constexpr int32 MaxOwnerDepth = 32;

inline bool IsOwnedBy(const AActor& Actor, const AActor* Controller)
{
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

// bUnowned: the actor has no owner (then only the controller itself is owned by the connection), known
// to the caller; Controller: the connection's player controller.
inline bool IsRelevant(const AActor& Actor, bool bUnowned, const AActor* Controller)
{
    if (!Actor.bOnlyRelevantToOwner)
    {
        return true;
    }
    return bUnowned ? &Actor == Controller : IsOwnedBy(Actor, Controller);
}
inline bool IsRelevant(const AActor& Actor, const AActor* Controller)
{
    return IsRelevant(Actor, Actor.GetOwner() == nullptr, Controller);
}

inline ENetRole RoleFor(const AActor& Actor, bool bUnowned, const AActor* Controller)
{
    if (Controller && &Actor == Controller)
    {
        return ROLE_AutonomousProxy;
    }
    if (bUnowned)
    {
        return ROLE_SimulatedProxy;
    }
    return Actor.RemoteRole == ROLE_AutonomousProxy && IsOwnedBy(Actor, Controller) ? ROLE_AutonomousProxy
                                                                                    : ROLE_SimulatedProxy;
}
inline ENetRole RoleFor(const AActor& Actor, const AActor* Controller)
{
    return RoleFor(Actor, Actor.GetOwner() == nullptr, Controller);
}
} // namespace NetRelevance
