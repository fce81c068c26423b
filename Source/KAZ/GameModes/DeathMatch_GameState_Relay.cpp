// The projectile relay of ADeathMatch_GameState.

#include "GameModes/DeathMatch_GameState.h"

#include "Combat/LaserAim.h"

#include "Object/ClassFinder.h"
#include "World/World.h"

#include <cstdint>

// The quoted names follow the parameter order of the matching _Implementation, so a change to one
// signature needs the same change here.
KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_GameState, RPC_SpawnProjectileOnClients, Multicast, Reliable, "_Type",
                          "_OwnerId", "_TargetId", "_ProjectileId", "_Transform")
KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_GameState, RPC_LaunchProjectileLerp, Multicast, Reliable,
                          "_ProjectileId", "_StartLocation", "_EndLocation")
KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_GameState, RPC_LostTargetOnClients, Multicast, Reliable,
                          "_ProjectileId")
KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_GameState, RPC_SpawnProjectileImpact, Multicast, Reliable,
                          "_ProjectileId", "_Location", "_IsAsteroid")
KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_GameState, RPC_DestroyProjectileOnClients, Multicast, Reliable,
                          "_ProjectileId")

namespace
{
// Must stay the index of the laser in FindProjectileClasses. Both the id counter and the multicast
// body use it to treat the shot as a pair, and they have to agree.
constexpr int32 LaserType = 0;

// Guards the indexing of the class array, whose operator[] makes no range check of its own.
bool IsValidProjectileType(int32 Type)
{
    return Type >= 0 && Type < ADeathMatch_GameState::NumProjectileTypes;
}

// Ids wrap rather than overflow (a counter that ran that far, or an id off the wire).
int32 NextId(int32 Id, int32 Step)
{
    // Added as unsigned because signed overflow is undefined: 2147483647 plus 1 becomes
    // -2147483648.
    return static_cast<int32>(static_cast<uint32_t>(Id) + static_cast<uint32_t>(Step));
}
} // namespace

// The position in the returned array is the weapon type, so type 2 spawns the gatling class;
// reordering the list would change what each weapon fires. The static finders run on the first
// call, and later game states reuse their results.
ADeathMatch_GameState::FProjectileClasses ADeathMatch_GameState::FindProjectileClasses()
{
    // In weapon type order: laser, plasma, gatling, tesla.
    static const TClassFinder<ABaseProjectile> Laser(
        "/Game/Props/Blueprints/Projectiles/Laser/BP_LaserProj.BP_LaserProj_C");
    static const TClassFinder<ABaseProjectile> Plasma(
        "/Game/Props/Blueprints/Projectiles/Plasma/BP_PlasmaProj.BP_PlasmaProj_C");
    static const TClassFinder<ABaseProjectile> Gatling(
        "/Game/Props/Blueprints/Projectiles/Gatling/BP_GatlingProj.BP_GatlingProj_C");
    static const TClassFinder<ABaseProjectile> Tesla(
        "/Game/Props/Blueprints/Projectiles/Tesla/BP_TeslaProj.BP_TeslaProj_C");
    return {Laser.Class, Plasma.Class, Gatling.Class, Tesla.Class};
}

UClass* ADeathMatch_GameState::GetProjectileClass(int32 Type) const
{
    return IsValidProjectileType(Type) ? m_ProjectileClasses[static_cast<size_t>(Type)].Get() : nullptr;
}

void ADeathMatch_GameState::SpawnProjectile(const int32& _Type, const int32& _OwnerId, const int32& _TargetId,
                                            const FTransform& _Transform)
{
    if (!IsValidProjectileType(_Type))
    {
        return;
    }
    // The id is taken before the multicast, whose body on the server runs inside this call.
    const int32 ProjectileId = m_NextProjectileId;
    // A laser reserves two ids. With the counter at 5 it takes 5 and 6 and leaves 7; a plasma shot
    // then takes 7 and leaves 8. The local copy is what gets sent, since the member has already
    // moved on.
    m_NextProjectileId = NextId(m_NextProjectileId, _Type == LaserType ? 2 : 1);
    RPC_SpawnProjectileOnClients(_Type, _OwnerId, _TargetId, ProjectileId, _Transform);
}

void ADeathMatch_GameState::ServerLaunchProjectileLerp(const int32& _ProjectileId,
                                                       const FVector& _StartLocation,
                                                       const FVector& _EndLocation)
{
    RPC_LaunchProjectileLerp(_ProjectileId, _StartLocation, _EndLocation);
}

void ADeathMatch_GameState::ServerLostProjectileTarget(const int32& _ProjectileId)
{
    RPC_LostTargetOnClients(_ProjectileId);
}

void ADeathMatch_GameState::ServerSpawnProjectileImpact(const int32& _ProjectileId, const FVector& _Location,
                                                        bool _IsAsteroid)
{
    RPC_SpawnProjectileImpact(_ProjectileId, _Location, _IsAsteroid);
}

void ADeathMatch_GameState::DestroyProjectile(const int32& _ProjectileId)
{
    RPC_DestroyProjectileOnClients(_ProjectileId);
}

void ADeathMatch_GameState::RPC_SpawnProjectileOnClients_Implementation(const int32& _Type,
                                                                        const int32& _OwnerId,
                                                                        const int32& _TargetId,
                                                                        const int32& _ProjectileId,
                                                                        const FTransform& _Transform)
{
    // Runs on every machine that receives the shot and uses the id it was sent; m_NextProjectileId
    // is neither read nor advanced here.
    UWorld* World = GetWorld();
    // The type indexes the class table; one off the wire may be anything.
    if (!World || !IsValidProjectileType(_Type))
    {
        return;
    }
    if (_Type != LaserType)
    {
        SpawnRelayedProjectile(*World, _Type, _OwnerId, _TargetId, _ProjectileId, 0.f, _Transform);
        return;
    }
    // A laser shot is a pair, one muzzle to each side; the second goes out whether or not the first did.
    SpawnRelayedProjectile(*World, _Type, _OwnerId, _TargetId, _ProjectileId, LaserMuzzleOffset, _Transform);
    // The second id is derived just as SpawnProjectile reserved it, so a pair sent as 5 becomes 5
    // at offset 300 and 6 at offset -300 on every machine.
    SpawnRelayedProjectile(*World, _Type, _OwnerId, _TargetId, NextId(_ProjectileId, 1), -LaserMuzzleOffset,
                           _Transform);
}

// Type must already be in range, because it indexes the class table below without another test;
// the multicast body checks it.
void ADeathMatch_GameState::SpawnRelayedProjectile(UWorld& World, int32 Type, int32 OwnerId, int32 TargetId,
                                                   int32 ProjectileId, float Offset,
                                                   const FTransform& Transform)
{
    // Each machine aims the shot in its own world.
    const FTransform Muzzle = FLaserAim::GetMuzzleTransform(Offset, Transform, &World, OwnerId);
    const FVector Location = Muzzle.GetLocation();
    const FRotator Rotation = Muzzle.Rotator();
    FActorSpawnParameters Parameters;
    // A spawn refused on one machine would leave it without a copy for the later events of this
    // id, so both flags ask for the spawn to go through.
    Parameters.bNoCollisionFail = true;
    Parameters.bNoFail = true;
    auto* Projectile = World.SpawnActor<ABaseProjectile>(m_ProjectileClasses[static_cast<size_t>(Type)],
                                                         Location, Rotation, Parameters);
    // A projectile that is already gone when its spawn returns was not spawned.
    if (!IsValid(Projectile))
    {
        return;
    }
    // The id is handed over before the projectile is listed, since FindLiveProjectile tells the
    // entries apart by m_ProjectileId.
    Projectile->InitializeProjectile(Type, OwnerId, TargetId, ProjectileId);
    // Clearing out here keeps the list from growing with every shot when projectiles vanish
    // without a destroy message. The new entry goes to the end, which keeps the list oldest first.
    ForgetDestroyedProjectiles();
    m_LiveProjectiles.Add(Projectile);
}

void ADeathMatch_GameState::ForgetDestroyedProjectiles()
{
    std::erase_if(m_LiveProjectiles,
                  [](const TWeakObjectPtr<ABaseProjectile>& Entry) { return !Entry.IsValid(); });
}

// A null result is normal: the copy may never have spawned here or may already be gone. The event
// bodies below then ignore the event.
ABaseProjectile* ADeathMatch_GameState::FindLiveProjectile(int32 ProjectileId)
{
    ForgetDestroyedProjectiles();
    for (const TWeakObjectPtr<ABaseProjectile>& Entry : m_LiveProjectiles)
    {
        ABaseProjectile* Projectile = Entry.Get();
        if (Projectile && Projectile->m_ProjectileId == ProjectileId)
        {
            return Projectile;
        }
    }
    return nullptr;
}

TArray<ABaseProjectile*> ADeathMatch_GameState::GetLiveProjectiles()
{
    ForgetDestroyedProjectiles();
    TArray<ABaseProjectile*> Live;
    for (const TWeakObjectPtr<ABaseProjectile>& Entry : m_LiveProjectiles)
    {
        // No null test is needed, as the entries that no longer resolve were dropped just above.
        Live.Add(Entry.Get());
    }
    return Live;
}

void ADeathMatch_GameState::RPC_LaunchProjectileLerp_Implementation(const int32& _ProjectileId,
                                                                    const FVector& _StartLocation,
                                                                    const FVector& _EndLocation)
{
    if (ABaseProjectile* Projectile = FindLiveProjectile(_ProjectileId))
    {
        // Only the copy with this very id is launched; for a laser pair with ids 5 and 6, an event
        // for 6 leaves 5 alone.
        Projectile->LaunchLerpEvent(_StartLocation, _EndLocation);
    }
}

void ADeathMatch_GameState::RPC_LostTargetOnClients_Implementation(const int32& _ProjectileId)
{
    if (ABaseProjectile* Projectile = FindLiveProjectile(_ProjectileId))
    {
        // The value -1 stands for no target.
        Projectile->SetTargetId(-1);
    }
}

void ADeathMatch_GameState::RPC_SpawnProjectileImpact_Implementation(const int32& _ProjectileId,
                                                                     const FVector& _Location,
                                                                     bool _IsAsteroid)
{
    if (ABaseProjectile* Projectile = FindLiveProjectile(_ProjectileId))
    {
        // The entry is not taken off the list here; that is left to the destroy event or to the
        // next clearing of dead entries.
        Projectile->SpawnImpactEvent(_Location, _IsAsteroid);
    }
}

void ADeathMatch_GameState::RPC_DestroyProjectileOnClients_Implementation(const int32& _ProjectileId)
{
    UWorld* World = GetWorld();
    // Only DestroyActor needs the world, but testing it first means the death callback does not
    // run without the destruction that follows it.
    if (!World)
    {
        return;
    }
    ABaseProjectile* Projectile = FindLiveProjectile(_ProjectileId);
    if (!Projectile)
    {
        return;
    }
    // Held weakly across the callback: its script may destroy the projectile itself.
    const TWeakObjectPtr<ABaseProjectile> Entry(Projectile);
    // Called while the projectile still exists, so the callback can work with it.
    Projectile->OnDeathCallback();
    // The pointer is fetched again because the one from before the callback may no longer be
    // valid; a projectile that is already gone is not destroyed twice.
    if (ABaseProjectile* Alive = Entry.Get())
    {
        World->DestroyActor(Alive, false, true);
    }
    // Its entry, wherever the callback left it in the list; the others keep their order.
    m_LiveProjectiles.Remove(Entry);
}
