#include "Framework/Controller.h"

#include "Framework/Pawn.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(AController)

void AController::PostActorCreated()
{
    Super::PostActorCreated();
    GetWorld()->AddController(this);
}

void AController::Possess(APawn* InPawn)
{
    UnPossess();
    if (!InPawn)
    {
        return;
    }
    if (InPawn->Controller && InPawn->Controller != this)
    {
        InPawn->Controller->UnPossess();
    }
    Pawn = InPawn;
    Pawn->Controller = this;
    Pawn->PlayerState = PlayerState;
    Pawn->SetOwner(this);
}

void AController::UnPossess()
{
    if (Pawn && Pawn->Controller == this)
    {
        Pawn->Controller = nullptr;
    }
    Pawn = nullptr;
}
