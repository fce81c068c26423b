#pragma once
// APawn: an actor a controller can possess; it carries its controller and the player state of the
// player who flies it. The world lists every pawn (GetPawnIterator).

#include "World/Actor.h"

class AController;
class APlayerState;

class APawn : public AActor
{
    KAZ_DECLARE_CLASS(APawn, AActor)

public:
    AController* Controller = nullptr;
    APlayerState* PlayerState = nullptr;

    AController* GetController() const { return Controller; }

protected:
    void PostActorCreated() override;
};
