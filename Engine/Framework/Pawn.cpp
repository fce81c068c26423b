/*
 * Sets a pawn up to replicate along with its movement, its controller and its player state, and
 * enters it in the world's pawn list once it is created.
 */
#include "Framework/Pawn.h"

#include "Framework/Controller.h"
#include "Framework/PlayerState.h"
#include "Net/LifetimeProperty.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(APawn)

APawn::APawn()
{
    bReplicates = true;
    bReplicateMovement = true;
}

void APawn::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(APawn, Controller);
    DOREPLIFETIME(APawn, PlayerState);
}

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

bool APawn::IsLocallyControlled() const
{
    const AController* Held = GetController();
    // No controller held here, or one that is gone, means not locally controlled.
    return Held && Held->IsLocalController();
}
