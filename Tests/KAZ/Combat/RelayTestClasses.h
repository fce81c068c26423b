#pragma once
// Stand-ins for the relay's tests: projectiles that do nothing of their own (the content's fly, hit and
// end themselves), one class per weapon type, and a deathmatch game state that spawns them.

#include "GameModes/DeathMatch_GameState.h"

#include "Core/MachineContext.h"

class ARelayTestProjectile : public ABaseProjectile
{
    KAZ_DECLARE_CLASS(ARelayTestProjectile, ABaseProjectile)

public:
    ARelayTestProjectile();
    void BeginPlay() override;

    // The current machine's next N relay test projectiles go away as soon as they are spawned.
    static void RefuseNextSpawns(int32 Count);
};

class ARelayTestLaser : public ARelayTestProjectile
{
    KAZ_DECLARE_CLASS(ARelayTestLaser, ARelayTestProjectile)
};
class ARelayTestPlasma : public ARelayTestProjectile
{
    KAZ_DECLARE_CLASS(ARelayTestPlasma, ARelayTestProjectile)
};
class ARelayTestGatling : public ARelayTestProjectile
{
    KAZ_DECLARE_CLASS(ARelayTestGatling, ARelayTestProjectile)
};
class ARelayTestTesla : public ARelayTestProjectile
{
    KAZ_DECLARE_CLASS(ARelayTestTesla, ARelayTestProjectile)
};

class ARelayTestGameState : public ADeathMatch_GameState
{
    KAZ_DECLARE_CLASS(ARelayTestGameState, ADeathMatch_GameState)

public:
    ARelayTestGameState();
    void SetProjectileClass(int32 Type, UClass* Class)
    {
        m_ProjectileClasses[static_cast<size_t>(Type)] = Class;
    }
};
