#pragma once
// Small actors for world tests: a box or a sphere of a chosen object type at a chosen place, a pawn
// with a player state.

#include "Framework/Pawn.h"
#include "World/BoxComponent.h"
#include "World/SphereComponent.h"
#include "World/World.h"

#include <optional>

// An actor whose root is a box body.
class ATestBoxActor : public AActor
{
    KAZ_DECLARE_CLASS(ATestBoxActor, AActor)

public:
    ATestBoxActor();
    UBoxComponent* Box = nullptr;
};

// An actor whose root is a sphere body.
class ATestSphereActor : public AActor
{
    KAZ_DECLARE_CLASS(ATestSphereActor, AActor)

public:
    ATestSphereActor();
    USphereComponent* Sphere = nullptr;
};

// A pawn with a sphere body of object type ECC_Pawn.
class ATestPawn : public APawn
{
    KAZ_DECLARE_CLASS(ATestPawn, APawn)

public:
    ATestPawn();
    USphereComponent* Sphere = nullptr;
};

ATestBoxActor* SpawnTestBox(UWorld& World, const FVector& Location, const FVector& HalfExtent,
                            ECollisionChannel ObjectType = ECC_WorldStatic);
ATestSphereActor* SpawnTestSphere(UWorld& World, const FVector& Location, float Radius,
                                  ECollisionChannel ObjectType = ECC_WorldDynamic);
// A pawn at Location; with a player state carrying PlayerId unless PlayerId is empty.
ATestPawn* SpawnTestPawn(UWorld& World, const FVector& Location, std::optional<int32> PlayerId);
