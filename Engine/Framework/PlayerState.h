#pragma once
// APlayerState: the record of one player that every machine knows: name, unique id, score.

#include "World/Actor.h"

class APlayerState : public AActor
{
    KAZ_DECLARE_CLASS(APlayerState, AActor)

public:
    FString PlayerName;
    int32 PlayerId = 0;
    float Score = 0.f;

    virtual void SetPlayerName(const FString& S) { PlayerName = S; }
};
