#include "Framework/PlayerStart.h"

#include "Framework/GameMode.h"
#include "World/CapsuleComponent.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(APlayerStart)

APlayerStart::APlayerStart()
{
    CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>("CollisionCapsule");
    CapsuleComponent->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    CapsuleComponent->SetGenerateOverlapEvents(false);
    RootComponent = CapsuleComponent;
}

void APlayerStart::PostActorCreated()
{
    Super::PostActorCreated();
    // Starts the map places come before the game mode, which gathers them itself.
    if (AGameMode* GameMode = GetWorld()->GetAuthGameMode())
    {
        GameMode->AddPlayerStart(this);
    }
}
