#pragma once
// APawn: an actor a controller can possess; it carries its controller and the player state of the
// player who flies it, both held weakly (they read empty once destroyed, as the engine clears such
// references). The world lists every pawn (GetPawnIterator).

#include "World/Actor.h"

class AController;
class APlayerState;

class APawn : public AActor
{
    KAZ_DECLARE_CLASS(APawn, AActor)

public:
    TWeakObjectPtr<AController> Controller;
    TWeakObjectPtr<APlayerState> PlayerState;

    AController* GetController() const;
    APlayerState* GetPlayerState() const;

protected:
    void PostActorCreated() override;
};
