/*
 * Carries out an actor's changes of state and passes on the ones its world must know of. Dormancy
 * and tick changes are stored in the actor first, then announced to the world if there is one, so
 * they can also be made before the actor has a world. Placement calls go straight to the root
 * component, and components are registered and unregistered in the order they were created.
 */
#include "World/Actor.h"

#include "World/SceneComponent.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(AActor)

AActor::AActor() = default;

AActor::~AActor()
{
    // Components leave the world (their bodies the collision scene) while the actor is still whole.
    UnregisterAllComponents();
    // Cleared before the components are freed, so the place getters fall back to their defaults
    // instead of following a dangling pointer.
    RootComponent = nullptr;
    OwnedComponents.clear();
}

void AActor::SetReplicates(bool bInReplicates)
{
    bReplicates = bInReplicates;
    // A remote role chosen beforehand is kept. Switching replication off and on again loses it and
    // ends at ROLE_SimulatedProxy.
    if (bReplicates && RemoteRole == ROLE_None)
    {
        RemoteRole = ROLE_SimulatedProxy;
    }
    else if (!bReplicates)
    {
        RemoteRole = ROLE_None;
    }
}

void AActor::SetNetDormancy(ENetDormancy NewDormancy)
{
    // Setting the same value again notifies nobody; call FlushNetDormancy for that.
    if (NetDormancy == NewDormancy)
    {
        return;
    }
    NetDormancy = NewDormancy;
    FlushNetDormancy();
}

void AActor::FlushNetDormancy()
{
    if (World)
    {
        World->NotifyActorDormancyFlushed(*this);
    }
}

void AActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    (void)OutLifetimeProps;
}

void AActor::SetOwner(AActor* NewOwner)
{
    Owner = NewOwner;
}

AActor* AActor::GetOwner() const
{
    return Owner.Get();
}

FRotator AActor::GetActorRotation() const
{
    return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FVector AActor::GetActorScale3D() const
{
    return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector;
}

FVector AActor::GetActorForwardVector() const
{
    return GetActorQuat().GetForwardVector();
}

// True means only that a root component took the move, not that the spot was free.
bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep)
{
    (void)bSweep;
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldLocation(NewLocation);
    return true;
}

bool AActor::SetActorRotation(const FRotator& NewRotation)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldRotation(NewRotation);
    return true;
}

bool AActor::SetActorRotation(const FQuat& NewRotation)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldRotation(NewRotation);
    return true;
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep)
{
    (void)bSweep;
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation);
    return true;
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation, bool bSweep)
{
    (void)bSweep;
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation);
    return true;
}

void AActor::SetActorScale3D(const FVector& NewScale)
{
    if (RootComponent)
    {
        RootComponent->SetWorldScale3D(NewScale);
    }
}

void AActor::BeginPlay() {}

void AActor::Tick(float DeltaSeconds)
{
    (void)DeltaSeconds;
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
    return World && World->DestroyActor(this, bNetForce, bShouldModifyLevel);
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
    PrimaryActorTick.SetTickFunctionEnable(bEnabled);
    if (World)
    {
        World->RefreshActorTick(*this);
    }
}

// Needs a world, so it cannot be called from a constructor, where World is still null.
FTimerManager& AActor::GetWorldTimerManager() const
{
    return World->GetTimerManager();
}

void AActor::DispatchBeginPlay()
{
    if (bActorHasBegunPlay || IsPendingKill())
    {
        return;
    }
    // Set before BeginPlay runs, so a nested dispatch from inside it returns at the check above.
    bActorHasBegunPlay = true;
    // This only ever switches the tick off: one disabled before play stays disabled even when
    // bStartWithTickEnabled is true.
    if (!PrimaryActorTick.bStartWithTickEnabled)
    {
        PrimaryActorTick.SetTickFunctionEnable(false);
    }
    if (World)
    {
        World->RefreshActorTick(*this);
    }
    BeginPlay();
    // BeginPlay may have changed PrimaryActorTick directly, without SetActorTickEnabled, so the
    // world looks at it again.
    if (World)
    {
        World->RefreshActorTick(*this);
    }
}

void AActor::RegisterAllComponents()
{
    // Nothing may add a component during this loop, since growing OwnedComponents would invalidate
    // the iteration.
    for (const std::unique_ptr<UActorComponent>& Component : OwnedComponents)
    {
        Component->RegisterComponent();
    }
}

void AActor::UnregisterAllComponents()
{
    for (const std::unique_ptr<UActorComponent>& Component : OwnedComponents)
    {
        Component->UnregisterComponent();
    }
}
