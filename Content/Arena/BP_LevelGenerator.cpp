#include "Content/Arena/BP_LevelGenerator.h"

#include "World/SceneComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_LevelGenerator)

ABP_LevelGenerator::ABP_LevelGenerator()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
}
