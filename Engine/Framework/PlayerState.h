#pragma once
// APlayerState: the record of one player that every machine knows: name, unique id, score. The server
// makes one per player at login; it replicates to every client, and on every machine it enters the game
// state's PlayerArray when it enters the world and leaves it when destroyed.

#include "World/Actor.h"

class APlayerState : public AActor
{
    KAZ_DECLARE_CLASS(APlayerState, AActor)

public:
    APlayerState();

    FString PlayerName;
    int32 PlayerId = 0;
    float Score = 0.f;

    // The name setter that the game mode's rename operation calls.
    virtual void SetPlayerName(const FString& S) { PlayerName = S; }

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
    void PostActorCreated() override;
    void Destroyed() override;
};
