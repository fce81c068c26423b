#include "Content/Arena/BP_LevelGenerator.h"

#include "World/SceneComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_LevelGenerator)

ABP_LevelGenerator::ABP_LevelGenerator()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
    // Replicated, so that on a client the map's copy is a proxy of the server's: only the server's
    // copy spawns asteroids, and clients receive them.
    SetReplicates(true);
    NetDormancy = DORM_DormantAll;
}
