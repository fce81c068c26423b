/*
 * Gives the belt portion a scene component root to carry its placement.
 */
#include "Content/Arena/BP_PortionCeinture.h"

#include "World/SceneComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_PortionCeinture)

ABP_PortionCeinture::ABP_PortionCeinture()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
}
