#pragma once
// AController: the will behind a pawn; it carries the pawn it possesses and its player's state, both
// held weakly. The world lists every controller (GetControllerIterator).

#include "World/Actor.h"

class APawn;
class APlayerState;

class AController : public AActor
{
    KAZ_DECLARE_CLASS(AController, AActor)

public:
    TWeakObjectPtr<APlayerState> PlayerState;

    APawn* GetPawn() const;
    // Takes control of the pawn (and leaves the one held before).
    virtual void Possess(APawn* InPawn);
    virtual void UnPossess();

protected:
    void PostActorCreated() override;

private:
    TWeakObjectPtr<APawn> Pawn;
};
