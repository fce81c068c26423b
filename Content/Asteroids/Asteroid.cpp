#include "Content/Asteroids/Asteroid.h"

#include "World/SphereComponent.h"

KAZ_IMPLEMENT_ABSTRACT_CLASS(AAsteroid)

AAsteroid::AAsteroid()
{
    // Asteroids tick so that the belt's culling can switch far ones off.
    PrimaryActorTick.bCanEverTick = true;
    SetReplicates(true);
    // Clients see the size and tilt the server gave.
    bReplicateMovement = true;
    Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
    RootComponent = Sphere;
}

void AAsteroid::SetupBody(float Radius, ECollisionChannel ObjectType)
{
    Sphere->SetSphereRadius(Radius);
    Sphere->SetCollisionObjectType(ObjectType);
}
