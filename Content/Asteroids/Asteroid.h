#pragma once
// AAsteroid: what every asteroid type of the arena is made of: a replicated actor whose root is a sphere
// body. The generators give its size with the actor's scale, which the body follows (and clients copy). The
// types differ in their radius, their object type and whether they ask for a placement test when spawned.

#include "World/Actor.h"
#include "World/Collision/CollisionChannel.h"

class USphereComponent;

class AAsteroid : public AActor
{
    KAZ_DECLARE_CLASS(AAsteroid, AActor)

public:
    AAsteroid();

    void PreReplication() override;
    void PostNetReceive() override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    USphereComponent* Sphere = nullptr;
    // Replicated: the size the server's generator gave.
    FVector m_Size = FVector::OneVector;

protected:
    // Sets the body of a type: its radius at scale 1 and its object type.
    void SetupBody(float Radius, ECollisionChannel ObjectType);
};
