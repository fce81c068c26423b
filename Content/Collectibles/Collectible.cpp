#include "Content/Collectibles/Collectible.h"

#include "Content/Ships/KAZ_Original_Controller.h"
#include "GameModes/DefaultPlayerState.h"

#include "Core/MathUtility.h"
#include "World/SphereComponent.h"
#include "World/World.h"

KAZ_IMPLEMENT_ABSTRACT_CLASS(ACollectible)

namespace
{
// At least the distance from the ship's centre to the corners of its box.
constexpr float ShipBoxReach = AKAZ_Original_Controller::BoxExtentX + AKAZ_Original_Controller::BoxExtentY +
                               AKAZ_Original_Controller::BoxExtentZ;
} // namespace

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
    if (World && !World->IsServer())
    {
        // A client's copy never takes anything: it need not tick again.
        SetActorTickEnabled(false);
        return;
    }
    if (bTaken || !HasAuthority() || !World)
    {
        return;
    }
    // The sphere does not move while the ships are looked at.
    const FVector Location = GetActorLocation();
    const float SphereRadius = Sphere->GetScaledSphereRadius();
    for (FConstPawnIterator It = World->GetPawnIterator(); It && !bTaken; ++It)
    {
        AKAZ_Original_Controller* Ship = Cast<AKAZ_Original_Controller>(*It);
        if (Ship && !Ship->IsActorBeingDestroyed() && IsTouchedBy(*Ship, Location, SphereRadius))
        {
            TryTake(*Ship);
        }
    }
}

bool ACollectible::IsTouchedBy(const AKAZ_Original_Controller& Ship) const
{
    return IsTouchedBy(Ship, GetActorLocation(), Sphere->GetScaledSphereRadius());
}

bool ACollectible::IsTouchedBy(const AKAZ_Original_Controller& Ship, const FVector& Location,
                               float SphereRadius) const
{
    const FVector Offset = Location - Ship.GetActorLocation();
    // Most ships are far away: farther than the box's corners and the sphere reach together, with a
    // margin well above the rounding of the exact test, they cannot touch. That holds while the ship's
    // rotation is a unit quaternion, as a component keeps it; any other goes to the exact test.
    const FQuat Rotation = Ship.GetActorQuat();
    if (FMath::Abs(Rotation.SizeSquared() - 1.f) < 1.e-3f)
    {
        const float Reach = (ShipBoxReach + FMath::Abs(SphereRadius)) * 1.01f + 1.f;
        if (Offset.SizeSquared() > Reach * Reach)
        {
            return false;
        }
    }
    // The sphere's centre in the box's frame, and the box's nearest point to it.
    const FVector Local = Rotation.UnrotateVector(Offset);
    const FVector Nearest(
        FMath::Clamp(Local.X, -AKAZ_Original_Controller::BoxExtentX, AKAZ_Original_Controller::BoxExtentX),
        FMath::Clamp(Local.Y, -AKAZ_Original_Controller::BoxExtentY, AKAZ_Original_Controller::BoxExtentY),
        FMath::Clamp(Local.Z, -AKAZ_Original_Controller::BoxExtentZ, AKAZ_Original_Controller::BoxExtentZ));
    return FVector::DistSquared(Local, Nearest) < FMath::Square(SphereRadius);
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
