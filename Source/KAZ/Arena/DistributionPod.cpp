/*
 * Keeps a station stocked through one flag and one timer. The constructor builds the meshes, looks
 * up the five collectible classes and binds the collision events; BeginPlay then picks the class
 * and delay for this pod's kind. From there an overlap clears the flag, Tick counts the empty time
 * on the server, and SpawnCollectible sets the flag again.
 */
#include "Arena/DistributionPod.h"

#include "Object/ClassFinder.h"
#include "World/StaticMeshComponent.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(ADistributionPod)

namespace
{
// Seconds before a new collectible of each kind.
constexpr float RespawnDelays[ADistributionPod::NumCollectibleTypes] = {5.f, 15.f, 10.f, 25.f, 10.f};
} // namespace

ADistributionPod::ADistributionPod()
{
    Mesh_Root = CreateDefaultSubobject<UStaticMeshComponent>("Mesh_Root");
    RootComponent = Mesh_Root;
    Mesh_Pod = CreateDefaultSubobject<UStaticMeshComponent>("Mesh_Pod");
    Mesh_Pod->AttachTo(Mesh_Root, NAME_None, EAttachLocation::KeepRelativeOffset, false);
    Mesh_Collision = CreateDefaultSubobject<UStaticMeshComponent>("Mesh_Collision");
    Mesh_Collision->AttachTo(Mesh_Root, NAME_None, EAttachLocation::KeepRelativeOffset, false);
    Mesh_Position = CreateDefaultSubobject<UStaticMeshComponent>("Mesh_Position");
    Mesh_Position->AttachTo(Mesh_Root, NAME_None, EAttachLocation::KeepRelativeOffset, false);

    PrimaryActorTick.bCanEverTick = true;

    // The finders are static, so the lookups run once, at the first construction, and later pods
    // reuse the results.
    static TClassFinder<AActor> OxygenTankFinder(
        "/Game/Props/Blueprints/Collectibles/OxygenTank/BP_OxygenTank.BP_OxygenTank_C");
    static TClassFinder<AActor> PlasmaCanonFinder(
        "/Game/Props/Blueprints/Collectibles/Weapons/PlasmaCanon/BP_PlasmaCanon.BP_PlasmaCanon_C");
    static TClassFinder<AActor> GatlingGunFinder(
        "/Game/Props/Blueprints/Collectibles/Weapons/GatlingGun/BP_GatlingGun.BP_GatlingGun_C");
    static TClassFinder<AActor> TeslaCanonFinder(
        "/Game/Props/Blueprints/Collectibles/Weapons/TeslaCanon/BP_TeslaCanon.BP_TeslaCanon_C");
    static TClassFinder<AActor> BoosterFinder(
        "/Game/Props/Blueprints/Collectibles/Booster/BP_Booster.BP_Booster_C");
    // The order must match RespawnDelays, since Type_Collectible indexes both: kind 3 takes the
    // tesla cannon here and 25 seconds there.
    m_CollectibleClasses = {OxygenTankFinder.Class, PlasmaCanonFinder.Class, GatlingGunFinder.Class,
                            TeslaCanonFinder.Class, BoosterFinder.Class};

    Mesh_Collision->OnComponentHit.AddDynamic(this, &ADistributionPod::MyEventOnHit);
    Mesh_Collision->OnComponentBeginOverlap.AddDynamic(this, &ADistributionPod::MyEventBeginOverlap);
}

void ADistributionPod::BeginPlay()
{
    Super::BeginPlay();
    // Type_Collectible is a public field that may hold any number, so it is checked before it
    // indexes the two tables.
    if (Type_Collectible >= 0 && Type_Collectible < NumCollectibleTypes)
    {
        m_CollectibleClass = m_CollectibleClasses[Type_Collectible];
        m_RespawnDelay = RespawnDelays[Type_Collectible];
    }
    else
    {
        // m_RespawnDelay keeps its initial 0 here, so Tick calls SpawnCollectible on each server
        // frame, and the DisabledType test there turns the call away.
        Type_Collectible = DisabledType;
    }
    m_TimeSinceEmpty = 0.f;
    m_HasCollectible = false;
    if (Role == ROLE_Authority)
    {
        SpawnCollectible();
    }
}

void ADistributionPod::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // Time is counted only while the pod is empty, so the timer still stands at 0 when a stocked
    // pod is emptied.
    if (Role != ROLE_Authority || m_HasCollectible)
    {
        return;
    }
    m_TimeSinceEmpty += DeltaSeconds;
    if (m_TimeSinceEmpty >= m_RespawnDelay)
    {
        SpawnCollectible();
        // Reset whether or not anything was spawned: a pod whose class is missing tries again
        // after another full delay. Time past the delay is not carried over.
        m_TimeSinceEmpty = 0.f;
    }
}

void ADistributionPod::SpawnCollectible()
{
    UWorld* World = GetWorld();
    if (m_HasCollectible || Type_Collectible == DisabledType || !m_CollectibleClass || !World)
    {
        return;
    }
    const FVector Location = Mesh_Position->GetComponentLocation();
    World->SpawnActor(m_CollectibleClass, &Location, nullptr);
    // Set after the spawn call, so an overlap event raised while SpawnActor runs cannot leave the
    // pod marked empty.
    m_HasCollectible = true;
}

void ADistributionPod::MyEventBeginOverlap(AActor* P_Avec, UPrimitiveComponent* OtherComp,
                                           int32 OtherBodyIndex, bool bFromSweep,
                                           const FHitResult& SweepResult)
{
    (void)P_Avec;
    (void)OtherComp;
    (void)OtherBodyIndex;
    (void)bFromSweep;
    (void)SweepResult;
    // The timer is left alone, so further overlaps while the pod is empty do not put off the next
    // collectible.
    m_HasCollectible = false;
}

void ADistributionPod::MyEventOnHit(AActor* P_Avec, UPrimitiveComponent* OtherComp, FVector NomalImpulse,
                                    const FHitResult& HitResult)
{
    (void)P_Avec;
    (void)OtherComp;
    (void)NomalImpulse;
    (void)HitResult;
}
