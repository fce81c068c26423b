#pragma once
// ABaseProjectile: the native base of every projectile. It carries the shot's relay identity (id, owner
// and target by player id), raises the script events through which the relay drives it, aims a pair of
// beam effects up to the first obstacle, spawns the shield impact mark once, and finds a player's pawn.
// Each machine holds its own copy; nothing here is replicated.

#include "Object/SubclassOf.h"
#include "World/Actor.h"

class APawn;
class UParticleSystemComponent;

class ABaseProjectile : public AActor
{
    KAZ_DECLARE_CLASS(ABaseProjectile, AActor)

public:
    ABaseProjectile();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    // Sets owner, target and id, in that order, then raises OnInitializeProjectile(_Type).
    void InitializeProjectile(int32 _Type, const int32& _OwnerId, const int32& _TargetId,
                              const int32& _ProjectileId);

    int32 GetOwnerId() const { return m_OwnerId; }
    void SetOwnerId(const int32& _NewId) { m_OwnerId = _NewId; }
    int32 GetTargetId() const { return m_TargetId; }
    void SetTargetId(const int32& _NewId) { m_TargetId = _NewId; }

    // The first pawn in the world's order whose player state carries _Id; skips pawns that are gone or
    // going. Nothing without a world or a match.
    APawn* GetPawnById(int32 _Id) const;

    // Spawns the shield impact at the world origin, turned so its X axis points along new_Up; at most
    // once in the projectile's life, even when that spawn produced nothing.
    void Spawn_Impact_On_Shield(const FVector& new_Up);

    // Aims both beams from _StartPoint along the projectile's forward axis up to the first obstacle that
    // is not a pawn (at most 20000 ahead); _Ratio becomes the beam's length / 20000. _Damage is unused.
    void CreateBeam(UParticleSystemComponent* _Emitter, UParticleSystemComponent* _EmitterLittle,
                    const FVector& _StartPoint, float& _Ratio, int32 _Damage);

    // Script events, implemented by the projectile scripts.
    void OnInitializeProjectile(const int32& _Type);
    void LaunchLerpEvent(const FVector& _StartLocation, const FVector& _EndLocation);
    void SpawnImpactEvent(const FVector& _Location, bool _IsAsteroid);
    void OnDeathCallback();

    static constexpr float BeamLength = 20000.f;

protected:
    TSubclassOf<AActor> m_ShieldImpactClass;
    bool m_ShieldImpactSpawned = false;

public:
    int32 m_ProjectileId = 0;

protected:
    int32 m_TargetId = -1;
    int32 m_OwnerId = -1;
};
