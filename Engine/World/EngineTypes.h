#pragma once
// Small engine enumerations shared by actors, components and worlds.

#include "Core/Types.h"

// What this machine's copy of an actor may do.
enum ENetRole : uint8
{
    ROLE_None,
    ROLE_SimulatedProxy,
    ROLE_AutonomousProxy,
    ROLE_Authority,
};

// Whether the server keeps looking at a replicated actor for changes. An awake actor is compared every
// replication pass; a dormant one is sent once to each connection that gains it and then left alone
// until FlushNetDormancy asks for one more look (an actor whose state never changes after its spawn).
enum ENetDormancy : uint8
{
    DORM_Awake,
    DORM_DormantAll,
};

// What a world is on the network.
enum ENetMode : uint8
{
    NM_Standalone,
    NM_DedicatedServer,
    NM_ListenServer,
    NM_Client,
};

namespace ECollisionEnabled
{
enum Type : uint8
{
    NoCollision,
    QueryOnly,
    PhysicsOnly,
    QueryAndPhysics,
};
}

// How a body answers other bodies. Only blocking bodies count in placement tests; ignoring bodies take
// no part in overlap events. Traces by object type meet every query-enabled body of their types.
enum ECollisionResponse : uint8
{
    ECR_Ignore,
    ECR_Overlap,
    ECR_Block,
};

// How a component keeps its place when it is attached.
namespace EAttachLocation
{
enum Type : uint8
{
    // The relative transform it had stays its offset from the parent.
    KeepRelativeOffset,
    // It stays where it is in the world.
    KeepWorldPosition,
    // It moves onto the parent.
    SnapToTarget,
};
}

// Per-frame tick settings of an actor.
struct FActorTickFunction
{
    // Whether the actor may ever tick; set in the constructor.
    bool bCanEverTick = false;
    // Whether it starts ticking at begin-play.
    bool bStartWithTickEnabled = true;

    bool IsTickFunctionEnabled() const { return bCanEverTick && bTickEnabled; }
    void SetTickFunctionEnable(bool bEnabled) { bTickEnabled = bEnabled; }

private:
    bool bTickEnabled = true;
};
