/*
 * Gives a projectile its identity and its effects in the world. InitializeProjectile stores the
 * ids and then hands over to the scripts through a named event; the other script events are
 * forwarded in the same way. GetPawnById leads from a player id back to a pawn, while the beam and
 * shield helpers do nothing when the projectile has no world. The shield mark uses the class that
 * the constructor looked up.
 */
#include "Combat/BaseProjectile.h"

#include "Framework/Pawn.h"
#include "Framework/PlayerState.h"
#include "Object/ClassFinder.h"
#include "World/ParticleSystemComponent.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(ABaseProjectile)

ABaseProjectile::ABaseProjectile()
{
    // A function-local static: the lookup runs when the first projectile is constructed, and later
    // ones reuse its result.
    static TClassFinder<AActor> ShieldImpactFinder(
        "/Game/Materials/Shield/Decals/BP_Impact_Porjectile_On_Shield.BP_Impact_Porjectile_On_Shield_C");
    PrimaryActorTick.bCanEverTick = true;
    m_ShieldImpactClass = ShieldImpactFinder.Class;
}

void ABaseProjectile::BeginPlay()
{
    Super::BeginPlay();
}

void ABaseProjectile::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
}

void ABaseProjectile::InitializeProjectile(int32 _Type, const int32& _OwnerId, const int32& _TargetId,
                                           const int32& _ProjectileId)
{
    // The ids are stored before the event is raised, so a script that handles it already sees the
    // new values.
    m_OwnerId = _OwnerId;
    m_TargetId = _TargetId;
    m_ProjectileId = _ProjectileId;
    OnInitializeProjectile(_Type);
}

APawn* ABaseProjectile::GetPawnById(int32 _Id) const
{
    const UWorld* World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    for (FConstPawnIterator It = World->GetPawnIterator(); It; ++It)
    {
        APawn* Pawn = It->Get();
        // A player's old pawn can still be listed while it is being destroyed; passing over it
        // lets the loop reach a newer one with the same id.
        if (!Pawn || Pawn->IsActorBeingDestroyed())
        {
            continue;
        }
        if (Pawn->PlayerState && Pawn->PlayerState->PlayerId == _Id)
        {
            return Pawn;
        }
    }
    return nullptr;
}

void ABaseProjectile::Spawn_Impact_On_Shield(const FVector& new_Up)
{
    UWorld* World = GetWorld();
    if (!World || m_ShieldImpactSpawned)
    {
        return;
    }
    const FRotator Rotation = new_Up.Rotation();
    World->SpawnActor<AActor>(m_ShieldImpactClass, FVector::ZeroVector, Rotation);
    m_ShieldImpactSpawned = true;
}

void ABaseProjectile::CreateBeam(UParticleSystemComponent* _Emitter, UParticleSystemComponent* _EmitterLittle,
                                 const FVector& _StartPoint, float& _Ratio, int32 _Damage)
{
    (void)_Damage;
    UWorld* World = GetWorld();
    // On this path _Ratio keeps the value the caller gave it.
    if (!_Emitter || !_EmitterLittle || !World)
    {
        return;
    }
    _Emitter->SetWorldScale3D(FVector(10.f, 10.f, 10.f));
    _EmitterLittle->SetWorldScale3D(FVector(5.f, 5.f, 5.f));

    FVector End = _StartPoint + GetActorForwardVector() * BeamLength;

    FCollisionObjectQueryParams ObjectTypes;
    ObjectTypes.AddObjectTypesToQuery(ECC_WorldStatic);
    ObjectTypes.AddObjectTypesToQuery(ECC_WorldDynamic);
    ObjectTypes.AddObjectTypesToQuery(ECC_PhysicsBody);
    ObjectTypes.AddObjectTypesToQuery(ECC_Vehicle);
    ObjectTypes.AddObjectTypesToQuery(ECC_Destructible);
    const FCollisionQueryParams QueryParams(FName("CreateBeam"), false);
    FHitResult Hit;
    if (World->LineTraceSingle(Hit, _StartPoint, End, QueryParams, ObjectTypes))
    {
        End = Hit.Location;
    }

    _Emitter->SetBeamSourcePoint(0, _StartPoint, 0);
    _Emitter->SetBeamTargetPoint(0, End, 0);
    // The small effect has emitters 0 to 2 aimed along the same line, the large one just emitter
    // 0.
    for (int32 EmitterIndex = 0; EmitterIndex < 3; ++EmitterIndex)
    {
        _EmitterLittle->SetBeamSourcePoint(EmitterIndex, _StartPoint, 0);
        _EmitterLittle->SetBeamTargetPoint(EmitterIndex, End, 0);
    }
    // 0.00005 is 1 / BeamLength, so the two must change together: an obstacle 5000 away gives
    // 0.25, and a beam that meets nothing gives 1.
    _Ratio = (End - _StartPoint).Size() * 0.00005f;
}

void ABaseProjectile::OnInitializeProjectile(const int32& _Type)
{
    // Event and parameter names travel as text, so the compiler cannot catch a mismatch with the
    // scripts.
    ProcessScriptEvent("OnInitializeProjectile", {{"_Type", _Type}});
}

void ABaseProjectile::LaunchLerpEvent(const FVector& _StartLocation, const FVector& _EndLocation)
{
    ProcessScriptEvent("LaunchLerpEvent",
                       {{"_StartLocation", _StartLocation}, {"_EndLocation", _EndLocation}});
}

void ABaseProjectile::SpawnImpactEvent(const FVector& _Location, bool _IsAsteroid)
{
    ProcessScriptEvent("SpawnImpactEvent", {{"_Location", _Location}, {"_IsAsteroid", _IsAsteroid}});
}

void ABaseProjectile::OnDeathCallback()
{
    ProcessScriptEvent("OnDeathCallback");
}
