#pragma once
// APawn: an actor a controller can possess; it carries its controller and the player state of the
// player who flies it, both held weakly (they read empty once destroyed, as the engine clears such
// references) and both replicated, so every machine knows whose pawn it is. The world lists every pawn
// (GetPawnIterator).

#include "World/Actor.h"

class AController;
class APlayerState;

class APawn : public AActor
{
    KAZ_DECLARE_CLASS(APawn, AActor)

public:
    APawn();

    TWeakObjectPtr<AController> Controller;
    TWeakObjectPtr<APlayerState> PlayerState;

    AController* GetController() const;
    APlayerState* GetPlayerState() const;
    // Whether this machine drives the pawn: its controller is here and local (the host's own player on
    // the host, a client's own pawn on that client). Other machines do not have the controller.
    bool IsLocallyControlled() const;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
    void PostActorCreated() override;
};
