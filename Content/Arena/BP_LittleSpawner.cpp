#include "Content/Arena/BP_LittleSpawner.h"

#include "World/SceneComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_LittleSpawner)

ABP_LittleSpawner::ABP_LittleSpawner()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
}
