#include "Framework/Controller.h"

#include "Framework/Pawn.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(AController)

void AController::PostActorCreated()
{
    Super::PostActorCreated();
    GetWorld()->AddController(this);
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
    if (APawn* Held = Pawn.Get(); Held && Held->GetController() == this)
    {
        Held->Controller.Reset();
    }
    Pawn.Reset();
}
