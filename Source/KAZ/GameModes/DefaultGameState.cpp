/*
 * Registers four match values for replication on top of those the base class registers, so clients
 * receive both sets through one property list.
 */
#include "GameModes/DefaultGameState.h"

#include "Net/LifetimeProperty.h"

KAZ_IMPLEMENT_CLASS(ADefaultGameState)

void ADefaultGameState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ADefaultGameState, gameIsStarted);
    DOREPLIFETIME(ADefaultGameState, gameIsTerminated);
    DOREPLIFETIME(ADefaultGameState, time);
    DOREPLIFETIME(ADefaultGameState, numberOfPlayerAlive);
}
