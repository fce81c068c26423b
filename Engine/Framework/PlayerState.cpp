/*
 * Replicates a player's name, id and score, and adds the record to the world's game state on
 * creation and removes it on destruction.
 */
#include "Framework/PlayerState.h"

#include "Framework/GameState.h"
#include "Net/LifetimeProperty.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(APlayerState)

APlayerState::APlayerState()
{
    bReplicates = true;
}

void APlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(APlayerState, PlayerName);
    DOREPLIFETIME(APlayerState, PlayerId);
    DOREPLIFETIME(APlayerState, Score);
}

void APlayerState::PostActorCreated()
{
    Super::PostActorCreated();
    if (AGameState* GameState = GetWorld()->GetGameState())
    {
        GameState->AddPlayerState(this);
    }
}

void APlayerState::Destroyed()
{
    // The world is tested as well as the game state; with either missing there is no list to
    // leave.
    if (AGameState* GameState = GetWorld() ? GetWorld()->GetGameState() : nullptr)
    {
        GameState->RemovePlayerState(this);
    }
    Super::Destroyed();
}
