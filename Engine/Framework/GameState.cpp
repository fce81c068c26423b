/*
 * Holds the match state, the elapsed seconds and this machine's list of player states, and puts
 * itself in the world's game state slot while it lives. The state and the time are replicated; the
 * list is not, and is filled from the player states found in this world. A state set here is
 * stored first and then passed to the machine's observer.
 */
#include "Framework/GameState.h"

#include "Core/MachineContext.h"
#include "Framework/PlayerState.h"
#include "Net/LifetimeProperty.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(AGameState)

namespace
{
// Kept per machine rather than per game state, so an observer stays in place when the next map
// builds a new game state; setting another replaces it.
struct FMachineMatchStateObserver
{
    AGameState::FMatchStateObserver Observer;
};
} // namespace

void AGameState::SetMatchState(MatchState::Type NewState)
{
    MatchState = NewState;
    if (const auto& Observer = FMachineContext::Current().GetLocal<FMachineMatchStateObserver>().Observer)
    {
        Observer(*this, NewState);
    }
}

void AGameState::SetMatchStateObserver(FMatchStateObserver Observer)
{
    FMachineContext::Current().GetLocal<FMachineMatchStateObserver>().Observer = std::move(Observer);
}

AGameState::AGameState()
{
    bReplicates = true;
}

void AGameState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AGameState, MatchState);
    DOREPLIFETIME(AGameState, ElapsedTime);
}

void AGameState::PostActorCreated()
{
    Super::PostActorCreated();
    UWorld* World = GetWorld();
    World->SetGameState(this);
    // Player states may arrive before the game state (a client receives them in any order).
    for (const std::unique_ptr<AActor>& Actor : World->GetActorList())
    {
        if (auto* PlayerState = Cast<APlayerState>(Actor.get()); PlayerState && !PlayerState->IsPendingKill())
        {
            AddPlayerState(PlayerState);
        }
    }
}

void AGameState::Destroyed()
{
    // A newer game state may already hold the slot, and it must not be cleared.
    if (UWorld* World = GetWorld(); World && World->GetGameState() == this)
    {
        World->SetGameState(nullptr);
    }
    PlayerArray.Reset();
    Super::Destroyed();
}

void AGameState::AddPlayerState(APlayerState* PlayerState)
{
    // Player states can be offered by the scan at creation and again through this call, so
    // duplicates are dropped to keep one entry per player.
    if (PlayerState && !PlayerArray.Contains(PlayerState))
    {
        PlayerArray.Add(PlayerState);
    }
}

void AGameState::RemovePlayerState(APlayerState* PlayerState)
{
    PlayerArray.Remove(PlayerState);
}

bool AGameState::HasMatchStarted() const
{
    return MatchState != MatchState::EnteringMap && MatchState != MatchState::WaitingToStart;
}

bool AGameState::HasMatchEnded() const
{
    return MatchState == MatchState::WaitingPostMatch || MatchState == MatchState::LeavingMap;
}
