#include "Framework/PlayerStart.h"

#include "World/CapsuleComponent.h"

KAZ_IMPLEMENT_CLASS(APlayerStart)

APlayerStart::APlayerStart()
{
    CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>("CollisionCapsule");
    CapsuleComponent->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    CapsuleComponent->SetGenerateOverlapEvents(false);
    RootComponent = CapsuleComponent;
}
