#pragma once
// AController: the will behind a pawn; it carries the pawn it possesses and its player's state, both
// held weakly and both replicated. The world lists every controller (GetControllerIterator).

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

    // Whether a player or the rules of this machine drive it. A controller that is not a player's is
    // driven by the server.
    virtual bool IsLocalController() const;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
    void PostActorCreated() override;

private:
    TWeakObjectPtr<APawn> Pawn;
};
