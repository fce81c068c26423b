/*
 * Defines test actors whose root is a single collision body, and functions that place them in a
 * world. Each constructor creates the body and makes it the root. The box and sphere spawners then
 * set size and object type on the spawned actor, while the pawn's are fixed in its constructor.
 */
#include "WorldTestActors.h"

#include "Framework/PlayerState.h"

KAZ_IMPLEMENT_CLASS(ATestBoxActor)
KAZ_IMPLEMENT_CLASS(ATestSphereActor)
KAZ_IMPLEMENT_CLASS(ATestPawn)

ATestBoxActor::ATestBoxActor()
{
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    RootComponent = Box;
}

ATestSphereActor::ATestSphereActor()
{
    Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
    RootComponent = Sphere;
}

ATestPawn::ATestPawn()
{
    Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
    // Set here, so a pawn spawned through a game mode's DefaultPawnClass has the same body as one
    // from SpawnTestPawn.
    Sphere->SetCollisionObjectType(ECC_Pawn);
    Sphere->SetSphereRadius(100.f);
    RootComponent = Sphere;
}

ATestBoxActor* SpawnTestBox(UWorld& World, const FVector& Location, const FVector& HalfExtent,
                            ECollisionChannel ObjectType)
{
    FActorSpawnParameters Parameters;
    // Lets a box be placed where it overlaps something; the steps below rely on getting an actor
    // back.
    Parameters.bNoCollisionFail = true;
    auto* Actor = World.SpawnActor<ATestBoxActor>(ATestBoxActor::StaticClass(), Location,
                                                  FRotator::ZeroRotator, Parameters);
    // Half sizes: 50 on each axis makes a cube 100 wide.
    Actor->Box->SetBoxExtent(HalfExtent);
    Actor->Box->SetCollisionObjectType(ObjectType);
    return Actor;
}

ATestSphereActor* SpawnTestSphere(UWorld& World, const FVector& Location, float Radius,
                                  ECollisionChannel ObjectType)
{
    FActorSpawnParameters Parameters;
    Parameters.bNoCollisionFail = true;
    auto* Actor = World.SpawnActor<ATestSphereActor>(ATestSphereActor::StaticClass(), Location,
                                                     FRotator::ZeroRotator, Parameters);
    Actor->Sphere->SetSphereRadius(Radius);
    Actor->Sphere->SetCollisionObjectType(ObjectType);
    return Actor;
}

ATestPawn* SpawnTestPawn(UWorld& World, const FVector& Location, std::optional<int32> PlayerId)
{
    auto* Pawn = World.SpawnActor<ATestPawn>(ATestPawn::StaticClass(), Location, FRotator::ZeroRotator);
    // This spawn does not set bNoCollisionFail, so it may give null, which is returned as is. The
    // optional is tested for presence, so a PlayerId of 0 still gets a player state.
    if (Pawn && PlayerId)
    {
        auto* State = World.SpawnActor<APlayerState>();
        State->PlayerId = *PlayerId;
        Pawn->PlayerState = State;
    }
    return Pawn;
}
