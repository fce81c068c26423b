#include "Content/Collectibles/Collectible.h"

#include "World/SphereComponent.h"

KAZ_IMPLEMENT_ABSTRACT_CLASS(ACollectible)

ACollectible::ACollectible()
{
    SetReplicates(true);
    Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
    Sphere->SetSphereRadius(100.f);
    Sphere->SetCollisionObjectType(ECC_WorldDynamic);
    Sphere->SetCollisionResponseToAllChannels(ECR_Overlap);
    Sphere->SetGenerateOverlapEvents(true);
    RootComponent = Sphere;
    Sphere->OnComponentBeginOverlap.AddDynamic(this, &ACollectible::HandleBeginOverlap);
}

void ACollectible::OnTouchedBy(AActor* Other, UPrimitiveComponent* OtherComp)
{
    (void)Other;
    (void)OtherComp;
}

void ACollectible::HandleBeginOverlap(AActor* OtherActor, UPrimitiveComponent* OtherComp,
                                      int32 OtherBodyIndex, bool bFromSweep, const FHitResult& SweepResult)
{
    (void)OtherBodyIndex;
    (void)bFromSweep;
    (void)SweepResult;
    OnTouchedBy(OtherActor, OtherComp);
}
