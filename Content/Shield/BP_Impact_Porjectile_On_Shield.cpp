/*
 * Counts the mark's age each tick and destroys the whole actor once MarkSeconds is reached.
 */
#include "Content/Shield/BP_Impact_Porjectile_On_Shield.h"

#include "World/SceneComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_Impact_Porjectile_On_Shield)
KAZ_REGISTER_ASSET_PATH(
    ABP_Impact_Porjectile_On_Shield,
    "/Game/Materials/Shield/Decals/BP_Impact_Porjectile_On_Shield.BP_Impact_Porjectile_On_Shield_C")

ABP_Impact_Porjectile_On_Shield::ABP_Impact_Porjectile_On_Shield()
{
    PrimaryActorTick.bCanEverTick = true;
    Origin = CreateDefaultSubobject<USceneComponent>("Origin");
    RootComponent = Origin;
    Mark = CreateDefaultSubobject<USceneComponent>("Mark");
    Mark->AttachTo(Origin);
    // Relative to Origin, so the actor's rotation swings the mark around the centre: a yaw of 90
    // puts it at about (0, 50000, 0).
    Mark->SetRelativeLocation(FVector(ShieldRadius, 0.f, 0.f));
}

void ABP_Impact_Porjectile_On_Shield::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    Age += DeltaSeconds;
    if (Age >= MarkSeconds)
    {
        Destroy();
    }
}
