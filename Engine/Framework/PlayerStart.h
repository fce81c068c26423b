#pragma once
// APlayerStart: a place where a player's pawn may appear, named by its tag. Its root component gives
// the place; it blocks nothing. The game mode lists every start of its world (PlayerStarts).

#include "World/Actor.h"

class UCapsuleComponent;

class APlayerStart : public AActor
{
    KAZ_DECLARE_CLASS(APlayerStart, AActor)

public:
    APlayerStart();

    FName PlayerStartTag;

protected:
    void PostActorCreated() override;

private:
    UCapsuleComponent* CapsuleComponent = nullptr;
};
