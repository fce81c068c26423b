#pragma once
// AHUD: the heads-up display of one local player. Each machine spawns its own for its player (from the
// game mode's HUDClass, which the server names); it is never replicated.

#include "World/Actor.h"

class APlayerController;

class AHUD : public AActor
{
    KAZ_DECLARE_CLASS(AHUD, AActor)

public:
    // The player whose view it draws.
    TWeakObjectPtr<APlayerController> PlayerOwner;
    APlayerController* GetOwningPlayerController() const;
};
