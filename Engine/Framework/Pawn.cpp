#include "Framework/Pawn.h"

#include "Framework/Controller.h"
#include "Framework/PlayerState.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(APawn)

void APawn::PostActorCreated()
{
    Super::PostActorCreated();
    GetWorld()->AddPawn(this);
}

AController* APawn::GetController() const
{
    return Controller.Get();
}

APlayerState* APawn::GetPlayerState() const
{
    return PlayerState.Get();
}
