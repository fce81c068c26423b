#include "Content/Asteroids/Asteroid.h"

#include "Net/LifetimeProperty.h"
#include "World/SphereComponent.h"

KAZ_IMPLEMENT_ABSTRACT_CLASS(AAsteroid)

AAsteroid::AAsteroid()
{
    // The belt's culling switches far asteroids' ticks off and near ones' on, so their tick can be on;
    // they have nothing to do each frame, though, and so are never called.
    PrimaryActorTick.bCanEverTick = true;
    SetReplicates(true);
    // Placed and sized once: after its first replication an asteroid is left alone by the network.
    NetDormancy = DORM_DormantAll;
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

void AAsteroid::PreReplication()
{
    Super::PreReplication();
    // The generators size the server's asteroid with its scale right after spawning it: the replicated
    // size is whatever the scale is when the network reads it.
    m_Size = GetActorScale3D();
}

void AAsteroid::PostNetReceive()
{
    Super::PostNetReceive();
    if (GetActorScale3D() != m_Size)
    {
        SetActorScale3D(m_Size);
    }
}

void AAsteroid::SetupBody(float Radius, ECollisionChannel ObjectType)
{
    Sphere->SetSphereRadius(Radius);
    Sphere->SetCollisionObjectType(ObjectType);
}
