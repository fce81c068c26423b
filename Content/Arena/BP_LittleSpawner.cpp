#include "Content/Arena/BP_LittleSpawner.h"

#include "World/SceneComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_LittleSpawner)

ABP_LittleSpawner::ABP_LittleSpawner()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
    // Replicated, so that on a client the map's copy is a proxy of the server's: only the server's
    // copy spawns asteroids, and clients receive them.
    SetReplicates(true);
    NetDormancy = DORM_DormantAll;
}
