#pragma once
// AGameState: what every machine knows of the match: its state (replicated) and its players'
// records (PlayerArray, which each machine keeps itself from the player states it has). The server's game
// mode builds it when the map opens; clients receive it.

#include "Framework/MatchState.h"
#include "World/Actor.h"

#include <functional>

class AGameMode;
class APlayerState;

class AGameState : public AActor
{
    KAZ_DECLARE_CLASS(AGameState, AActor)

public:
    AGameState();

    // The game mode that made it (server only).
    TWeakObjectPtr<AGameMode> AuthorityGameMode;

    // The players' records in the order they entered this machine's world. An entry leaves when its
    // player state is destroyed, so none is ever stale.
    TArray<APlayerState*> PlayerArray;
    void AddPlayerState(APlayerState* PlayerState);
    void RemovePlayerState(APlayerState* PlayerState);

    MatchState::Type GetMatchState() const { return MatchState; }
    // Set by the game mode's one transition point; the current machine's observer, if any, hears it.
    void SetMatchState(MatchState::Type NewState);
    // Called on this machine with each state SetMatchState sets (a client's replicated state arrives
    // without it); empty to stop.
    using FMatchStateObserver = std::function<void(AGameState& GameState, MatchState::Type NewState)>;
    static void SetMatchStateObserver(FMatchStateObserver Observer);
    bool HasMatchStarted() const;
    bool IsMatchInProgress() const { return MatchState == MatchState::InProgress; }
    // The match has ended: WaitingPostMatch or LeavingMap.
    bool HasMatchEnded() const;

    // Whole seconds the current match has been in progress: counted by the game mode's one-second timer
    // from the match start and replicated, so that every machine, a late joiner's included, reads the
    // same match time for the same moment.
    int32 ElapsedTime = 0;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
    void PostActorCreated() override;
    void Destroyed() override;

private:
    MatchState::Type MatchState = MatchState::EnteringMap;
};
