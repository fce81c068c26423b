#include "Content/Collectibles/Collectible.h"

#include "Content/Ships/KAZ_Original_Controller.h"
#include "GameModes/DefaultPlayerState.h"

#include "Core/MathUtility.h"
#include "World/SphereComponent.h"
#include "World/World.h"

KAZ_IMPLEMENT_ABSTRACT_CLASS(ACollectible)

ACollectible::ACollectible()
{
    PrimaryActorTick.bCanEverTick = true;
    SetReplicates(true);
    Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
    Sphere->SetSphereRadius(Radius);
    Sphere->SetCollisionObjectType(ECC_WorldDynamic);
    Sphere->SetCollisionResponseToAllChannels(ECR_Overlap);
    Sphere->SetGenerateOverlapEvents(false);
    RootComponent = Sphere;
}

void ACollectible::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const UWorld* World = GetWorld();
    if (bTaken || !HasAuthority() || !World || !World->IsServer())
    {
        return;
    }
    for (FConstPawnIterator It = World->GetPawnIterator(); It && !bTaken; ++It)
    {
        AKAZ_Original_Controller* Ship = Cast<AKAZ_Original_Controller>(*It);
        if (Ship && !Ship->IsActorBeingDestroyed() && IsTouchedBy(*Ship))
        {
            TryTake(*Ship);
        }
    }
}

bool ACollectible::IsTouchedBy(const AKAZ_Original_Controller& Ship) const
{
    // The sphere's centre in the box's frame, and the box's nearest point to it.
    const FVector Local = Ship.GetActorQuat().UnrotateVector(GetActorLocation() - Ship.GetActorLocation());
    const FVector Nearest(
        FMath::Clamp(Local.X, -AKAZ_Original_Controller::BoxExtentX, AKAZ_Original_Controller::BoxExtentX),
        FMath::Clamp(Local.Y, -AKAZ_Original_Controller::BoxExtentY, AKAZ_Original_Controller::BoxExtentY),
        FMath::Clamp(Local.Z, -AKAZ_Original_Controller::BoxExtentZ, AKAZ_Original_Controller::BoxExtentZ));
    return FVector::DistSquared(Local, Nearest) < FMath::Square(Sphere->GetScaledSphereRadius());
}

void ACollectible::TryTake(AKAZ_Original_Controller& Ship)
{
    ADefaultPlayerState* Player = Ship.GetDefaultPlayerState();
    if (!Player || Player->m_IsDead || Player->m_IsSpectate)
    {
        return;
    }
    bTaken = true;
    GiveTo(Ship, *Player);
    Destroy();
}
