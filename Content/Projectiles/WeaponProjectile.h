#pragma once
// AWeaponProjectile: the script the four weapon projectiles share. Every machine flies its own copy of a
// shot; only the server's copy decides: it finds hits by sweeping each frame's flight, takes the damage
// off the ship it meets (never below 0) and names the shooter and the weapon on the victim's player
// state, then reports the impact and ends the shot through the match game state's relay, which acts on
// every machine's copy under the shot's id. A shot that meets nothing ends when its lifetime runs out.
//
// What a sweep skips: the shooter's own ship, spectators' and dead players' ships, pawns that nobody
// flies, and bodies that only overlap (collectibles, the pods' pads).

#include "Combat/BaseProjectile.h"

#include "World/Collision/CollisionObjectQueryParams.h"

class ADeathMatch_GameState;
class ADefaultPlayerState;
class UPrimitiveComponent;
class USceneComponent;

class AWeaponProjectile : public ABaseProjectile
{
    KAZ_DECLARE_CLASS(AWeaponProjectile, ABaseProjectile)

public:
    AWeaponProjectile();

    void Tick(float DeltaSeconds) override;

    // The weapon type the relay gave at initialisation; -1 before.
    int32 GetWeaponType() const { return m_WeaponType; }
    float GetAge() const { return m_Age; }
    bool HasImpacted() const { return m_bImpacted; }

    USceneComponent* Root = nullptr;

    // The bodies a shot meets: every object type; pawns are then sorted out by who flies them.
    static FCollisionObjectQueryParams GetShotObjectTypes();

    // The relay's script events, bound on this class.
    virtual void HandleInitialize(int32 Type);
    virtual void HandleLaunch(const FVector& Start, const FVector& End);
    virtual void HandleImpact(const FVector& Location, bool bIsAsteroid);

protected:
    // Moves the copy for this frame (every machine). The default flies straight along the shot's
    // forward axis at the weapon's speed.
    virtual void Fly(float DeltaSeconds);
    // Server only, once per frame before the flight: what the weapon decides besides hits (the laser's
    // launch, the plasma's loss of its target).
    virtual void DecideOnServer() {}

    // Server: the first thing the segment meets that a shot stops at; ends the shot there (damage,
    // impact, end). True when it hit.
    bool SweepForHit(const FVector& From, const FVector& To);
    // Server: ends the shot through the relay (or by itself when the match has no relay).
    void EndShot();

    bool IsServerCopy() const;
    ADeathMatch_GameState* GetRelay() const;
    // The player flying Pawn when a shot of this owner may hurt it, else null.
    ADefaultPlayerState* GetTargetablePlayer(const AActor* Actor) const;

    int32 m_WeaponType = -1;
    float m_Age = 0.f;
    bool m_bImpacted = false;
    bool m_bEnded = false;

private:
    void ApplyHit(AActor* Victim, const FVector& Location);
};
