#pragma once
// ADeathMatch_GameState: the deathmatch's game state, on the server and replicated to every client for
// the whole match. Building one, on any machine, stops that machine's search for LAN matches.
//
// Its match side (DeathMatch_GameState.cpp) carries the match clock RemainingTime, written by the
// server's game mode, and the kill feed: a reliable multicast that raises EventKillMessage on every
// machine's own deathmatch controller, since other players' controllers exist only on their machines.
//
// Its projectile relay (DeathMatch_GameState_Relay.cpp) keeps every shot's copies in step: each machine
// spawns and simulates its own copy of a projectile; the server hands each shot an id (two consecutive
// ids for a laser's pair) and every later event of the shot (launch, loss of target, impact,
// destruction) reaches every machine as a reliable multicast under that id.

#include "Combat/BaseProjectile.h"

#include "Core/Array.h"
#include "Core/Transform.h"
#include "Framework/GameState.h"
#include "Net/RemoteFunction.h"
#include "Object/SubclassOf.h"
#include "Object/WeakObjectPtr.h"

#include <array>

class ADeathMatch_GameState : public AGameState
{
    KAZ_DECLARE_CLASS(ADeathMatch_GameState, AGameState)

public:
    ADeathMatch_GameState();

    // The match clock, in seconds: what is left of the warm-up, of the match or of the pause after it.
    int32 RemainingTime = 0;

    // One death, sent by the server's match update. A suicide names killer -1, no name, weapon -1.
    KAZ_REMOTE_CALL(RPC_KillMessage)
    virtual void RPC_KillMessage_Implementation(const int32& PlayerKillerId, const FString& PlayerKillerName,
                                                const int32& PlayerKilledId, const FString& PlayerKilledName,
                                                const int32& WeaponType);
    // A message for the one player it names; raised only on that player's machine.
    KAZ_REMOTE_CALL(RPC_ConnectionMessage)
    virtual void RPC_ConnectionMessage_Implementation(const int32& PlayerId, const FString& PlayerName);

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    // Projectile relay: server entry points. Each issues its multicast; only SpawnProjectile decides
    // anything (how many ids the shot takes; an invalid weapon type takes none and sends nothing).
    void SpawnProjectile(const int32& _Type, const int32& _OwnerId, const int32& _TargetId,
                         const FTransform& _Transform);
    void ServerLaunchProjectileLerp(const int32& _ProjectileId, const FVector& _StartLocation,
                                    const FVector& _EndLocation);
    void ServerLostProjectileTarget(const int32& _ProjectileId);
    void ServerSpawnProjectileImpact(const int32& _ProjectileId, const FVector& _Location, bool _IsAsteroid);
    void DestroyProjectile(const int32& _ProjectileId);

    // Projectile relay: the multicasts, whose bodies act on this machine's copies.
    KAZ_REMOTE_CALL(RPC_SpawnProjectileOnClients)
    virtual void RPC_SpawnProjectileOnClients_Implementation(const int32& _Type, const int32& _OwnerId,
                                                             const int32& _TargetId,
                                                             const int32& _ProjectileId,
                                                             const FTransform& _Transform);
    KAZ_REMOTE_CALL(RPC_LaunchProjectileLerp)
    virtual void RPC_LaunchProjectileLerp_Implementation(const int32& _ProjectileId,
                                                         const FVector& _StartLocation,
                                                         const FVector& _EndLocation);
    KAZ_REMOTE_CALL(RPC_LostTargetOnClients)
    virtual void RPC_LostTargetOnClients_Implementation(const int32& _ProjectileId);
    KAZ_REMOTE_CALL(RPC_SpawnProjectileImpact)
    virtual void RPC_SpawnProjectileImpact_Implementation(const int32& _ProjectileId,
                                                          const FVector& _Location, bool _IsAsteroid);
    KAZ_REMOTE_CALL(RPC_DestroyProjectileOnClients)
    virtual void RPC_DestroyProjectileOnClients_Implementation(const int32& _ProjectileId);

    // The relay's state, for tests and traces.
    int32 GetNextProjectileId() const { return m_NextProjectileId; }
    UClass* GetProjectileClass(int32 Type) const;
    // The live copy with this id on this machine (the oldest if two share it), or null.
    ABaseProjectile* FindLiveProjectile(int32 ProjectileId);
    // Projectiles listed and still alive, oldest first.
    TArray<ABaseProjectile*> GetLiveProjectiles();

    static constexpr int32 NumProjectileTypes = 4;
    static constexpr float LaserMuzzleOffset = 300.f;

protected:
    using FProjectileClasses = std::array<TSubclassOf<ABaseProjectile>, NumProjectileTypes>;
    // The class per weapon type, looked up by asset path once per process.
    static FProjectileClasses FindProjectileClasses();

    int32 m_NextProjectileId = 0;
    FProjectileClasses m_ProjectileClasses = FindProjectileClasses();
    // Held weakly: the world owns the projectiles, and any of them may be destroyed by its own script.
    TArray<TWeakObjectPtr<ABaseProjectile>> m_LiveProjectiles;

private:
    void SpawnRelayedProjectile(UWorld& World, int32 Type, int32 OwnerId, int32 TargetId, int32 ProjectileId,
                                float Offset, const FTransform& Transform);
    // Entries whose projectile went by another path than the relay's destroy leave the list.
    void ForgetDestroyedProjectiles();
};
