/*
 * Maintains the two-way link between a controller and its pawn, enters the controller in the
 * world's list and names both references for replication. Possess releases the old links before it
 * writes the new ones, so afterwards controller and pawn name each other.
 */
#include "Framework/Controller.h"

#include "Framework/Pawn.h"
#include "Framework/PlayerState.h"
#include "Net/LifetimeProperty.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(AController)

void AController::PostActorCreated()
{
    Super::PostActorCreated();
    GetWorld()->AddController(this);
}

void AController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AController, PlayerState);
    DOREPLIFETIME(AController, Pawn);
}

bool AController::IsLocalController() const
{
    const UWorld* World = GetWorld();
    return World && World->IsServer();
}

APawn* AController::GetPawn() const
{
    return Pawn.Get();
}

void AController::Possess(APawn* InPawn)
{
    UnPossess();
    if (!InPawn)
    {
        return;
    }
    if (AController* Previous = InPawn->GetController(); Previous && Previous != this)
    {
        Previous->UnPossess();
    }
    Pawn = InPawn;
    InPawn->Controller = this;
    InPawn->PlayerState = PlayerState;
    InPawn->SetOwner(this);
}

void AController::UnPossess()
{
    // The pawn's back reference is cleared only while it still names this controller; a late
    // release must not cut a link that a newer controller has made.
    if (APawn* Held = Pawn.Get(); Held && Held->GetController() == this)
    {
        Held->Controller.Reset();
    }
    Pawn.Reset();
}
