#pragma once
// ADefaultGameState: a plain game state of four match values that the game's scripts keep for
// themselves; the native code only replicates them to every client.

#include "Framework/GameState.h"

class ADefaultGameState : public AGameState
{
    KAZ_DECLARE_CLASS(ADefaultGameState, AGameState)

public:
    bool gameIsStarted = false;
    bool gameIsTerminated = false;
    float time = 0.f;
    uint32 numberOfPlayerAlive = 0;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};
