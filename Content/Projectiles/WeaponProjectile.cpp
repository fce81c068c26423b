/*
 * Carries a shot from the relay's script events to its end. HandleInitialize has to give a weapon
 * type before Tick does anything. From then on Tick ages the copy, lets the server decide, moves
 * the copy, and on the server sweeps the stretch just flown before it checks the lifetime. A hit
 * goes through ApplyHit, which reports the impact and then calls EndShot. m_bImpacted and m_bEnded
 * keep later ticks from flying the shot or hitting again.
 */
#include "Content/Projectiles/WeaponProjectile.h"

#include "Content/Asteroids/Asteroid.h"
#include "Content/Weapons/WeaponStats.h"
#include "GameModes/DeathMatch_GameState.h"
#include "GameModes/DefaultPlayerState.h"
#include "Tools/PlayerModuleTools.h"

#include "Core/MathUtility.h"
#include "Framework/Pawn.h"
#include "World/PrimitiveComponent.h"
#include "World/SceneComponent.h"
#include "World/World.h"

KAZ_IMPLEMENT_ABSTRACT_CLASS(AWeaponProjectile)

namespace
{
// Initialising this constant runs the lambda, which binds the three events. The handlers are
// virtual, so a weapon's own override answers the event.
const bool GEventsBound = []
{
    UClass* Class = AWeaponProjectile::StaticClass();
    Class->BindScriptEvent<AWeaponProjectile>("OnInitializeProjectile",
                                              [](AWeaponProjectile& Self, const FScriptArgs& Args)
                                              { Self.HandleInitialize(Args.Get<int32>("_Type", -1)); });
    Class->BindScriptEvent<AWeaponProjectile>(
        "LaunchLerpEvent", [](AWeaponProjectile& Self, const FScriptArgs& Args)
        { Self.HandleLaunch(Args.Get<FVector>("_StartLocation"), Args.Get<FVector>("_EndLocation")); });
    Class->BindScriptEvent<AWeaponProjectile>(
        "SpawnImpactEvent", [](AWeaponProjectile& Self, const FScriptArgs& Args)
        { Self.HandleImpact(Args.Get<FVector>("_Location"), Args.Get<bool>("_IsAsteroid")); });
    return true;
}();
} // namespace

AWeaponProjectile::AWeaponProjectile()
{
    (void)GEventsBound;
    Root = CreateDefaultSubobject<USceneComponent>("Root");
    RootComponent = Root;
}

FCollisionObjectQueryParams AWeaponProjectile::GetShotObjectTypes()
{
    return FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects);
}

void AWeaponProjectile::HandleInitialize(int32 Type)
{
    m_WeaponType = Type;
}

void AWeaponProjectile::HandleLaunch(const FVector& Start, const FVector& End)
{
    (void)Start;
    (void)End;
}

void AWeaponProjectile::HandleImpact(const FVector& Location, bool bIsAsteroid)
{
    (void)bIsAsteroid;
    // The shot stops where it hit; the relay ends it right after.
    m_bImpacted = true;
    SetActorLocation(Location);
    SetActorHiddenInGame(true);
}

void AWeaponProjectile::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // GetWeaponStats reads a code out of range as the laser's, so without the test for a negative
    // type a shot not yet initialised would fly as a laser shot.
    if (m_bEnded || m_bImpacted || m_WeaponType < 0)
    {
        return;
    }
    m_Age += DeltaSeconds;
    const bool bServer = IsServerCopy();
    if (bServer)
    {
        DecideOnServer();
        // DecideOnServer may itself have hit something, as the tesla's does; going on would move
        // and sweep a shot that is already over.
        if (m_bEnded || m_bImpacted)
        {
            return;
        }
    }
    const FVector From = GetActorLocation();
    Fly(DeltaSeconds);
    const FVector To = GetActorLocation();
    // Every machine marks the shield where its own copy passes it.
    UPlayerModuleTools::Generate_Impact_Projectile(this);
    if (!bServer)
    {
        return;
    }
    // Sweeping the whole stretch matters at speed: a laser shot at 25000 units per second covers
    // 500 units in a 0.02 second frame. It comes before the lifetime check, so a hit in the shot's
    // last frame still counts.
    if (SweepForHit(From, To))
    {
        return;
    }
    if (m_Age >= GetWeaponStats(m_WeaponType).Lifetime)
    {
        EndShot();
    }
}

void AWeaponProjectile::Fly(float DeltaSeconds)
{
    const FWeaponStats& Stats = GetWeaponStats(m_WeaponType);
    SetActorLocation(GetActorLocation() + GetActorForwardVector() * (Stats.Speed * DeltaSeconds));
}

bool AWeaponProjectile::IsServerCopy() const
{
    const UWorld* World = GetWorld();
    return World && World->IsServer();
}

ADeathMatch_GameState* AWeaponProjectile::GetRelay() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetGameState<ADeathMatch_GameState>() : nullptr;
}

ADefaultPlayerState* AWeaponProjectile::GetTargetablePlayer(const AActor* Actor) const
{
    const APawn* Pawn = Cast<APawn>(Actor);
    ADefaultPlayerState* Player = Pawn ? Cast<ADefaultPlayerState>(Pawn->GetPlayerState()) : nullptr;
    if (!Player || Player->PlayerId == m_OwnerId || Player->m_IsSpectate || Player->m_IsDead)
    {
        return nullptr;
    }
    return Player;
}

bool AWeaponProjectile::SweepForHit(const FVector& From, const FVector& To)
{
    UWorld* World = GetWorld();
    if (!World || From == To)
    {
        return false;
    }
    TArray<FHitResult> Hits;
    const FCollisionQueryParams Params(FName("WeaponProjectile"), false, this);
    World->LineTraceMultiByObjectType(Hits, From, To, GetShotObjectTypes(), Params);
    // The first hit that passes both tests takes the shot, so the result rests on the trace
    // listing hits from near to far.
    for (const FHitResult& Hit : Hits)
    {
        const UPrimitiveComponent* Component = Hit.GetComponent();
        if (Component && Component->GetCollisionResponse() != ECR_Block)
        {
            continue;
        }
        AActor* Actor = Hit.GetActor();
        // Only pawns have to be targetable; an asteroid or another blocking body stops the shot
        // although it has no player.
        if (Cast<APawn>(Actor) && !GetTargetablePlayer(Actor))
        {
            continue;
        }
        ApplyHit(Actor, Hit.Location);
        return true;
    }
    return false;
}

void AWeaponProjectile::ApplyHit(AActor* Victim, const FVector& Location)
{
    // A victim without a targetable player loses nothing, but the impact and the end of the shot
    // still follow.
    if (ADefaultPlayerState* Player = GetTargetablePlayer(Victim))
    {
        const float Damage = GetWeaponStats(m_WeaponType).Damage;
        // From 100 health, one tesla hit of 60 leaves 40 and a second leaves 0, not -20.
        Player->m_Health = FMath::Max(0.f, Player->m_Health - Damage);
        Player->m_LastShootingEnemyId = m_OwnerId;
        Player->m_LastShootingEnemyWeaponType = m_WeaponType;
    }
    const bool bIsAsteroid = Cast<AAsteroid>(Victim) != nullptr;
    if (ADeathMatch_GameState* Relay = GetRelay())
    {
        Relay->ServerSpawnProjectileImpact(m_ProjectileId, Location, bIsAsteroid);
    }
    else
    {
        HandleImpact(Location, bIsAsteroid);
    }
    EndShot();
}

void AWeaponProjectile::EndShot()
{
    if (m_bEnded)
    {
        return;
    }
    // Set before the relay is called, so a further call returns early and the shot is ended once.
    m_bEnded = true;
    if (ADeathMatch_GameState* Relay = GetRelay())
    {
        Relay->DestroyProjectile(m_ProjectileId);
    }
    else
    {
        Destroy();
    }
}
