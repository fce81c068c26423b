#include "Content/Asteroids/Asteroid.h"

#include "World/SphereComponent.h"

KAZ_IMPLEMENT_ABSTRACT_CLASS(AAsteroid)

AAsteroid::AAsteroid()
{
    // Asteroids tick so that the belt's culling can switch far ones off.
    PrimaryActorTick.bCanEverTick = true;
    SetReplicates(true);
    // Asteroids never move once placed: the tilt the server gave travels with their creation, and their
    // size as a property; following their movement every frame would only cost.
    bReplicateMovement = false;
    Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
    // Asteroids block shots and placements; nothing listens for them overlapping, and a belt of
    // overlapping rocks would make every frame's overlap pass pay for thousands of pairs.
    Sphere->SetGenerateOverlapEvents(false);
    RootComponent = Sphere;
}

void AAsteroid::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AAsteroid, m_Size);
}

void AAsteroid::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // The generators size the server's asteroid right after spawning it, before its first frame;
    // clients take that size when it arrives.
    if (HasAuthority())
    {
        if (!bSizeTaken)
        {
            bSizeTaken = true;
            m_Size = GetActorScale3D();
            AppliedSize = m_Size;
        }
    }
    else if (AppliedSize != m_Size)
    {
        AppliedSize = m_Size;
        SetActorScale3D(m_Size);
    }
}

void AAsteroid::SetupBody(float Radius, ECollisionChannel ObjectType)
{
    Sphere->SetSphereRadius(Radius);
    Sphere->SetCollisionObjectType(ObjectType);
}
