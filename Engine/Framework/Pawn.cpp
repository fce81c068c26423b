#include "Framework/Pawn.h"

#include "World/World.h"

KAZ_IMPLEMENT_CLASS(APawn)

void APawn::PostActorCreated()
{
    Super::PostActorCreated();
    GetWorld()->AddPawn(this);
}
