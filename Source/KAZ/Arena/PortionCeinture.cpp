/*
 * Spawns one class of asteroid along an arc and fixes each one in place. BeginPlay calls
 * GeneratePortion on the server only; that hands FBeltLayout a callback which spawns at each
 * location, stops physics on the asteroid's components and then draws its size and tilt. Clients
 * neither spawn nor draw anything here.
 */
#include "Arena/PortionCeinture.h"

#include "Arena/BeltLayout.h"
#include "Core/DebugMessage.h"
#include "Object/ClassFinder.h"
#include "World/PrimitiveComponent.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(APortionCeinture)

APortionCeinture::APortionCeinture()
{
    static TClassFinder<AActor> AsteroidFinder(
        "/Game/Props/Blueprints/Asteroids/Asteroid_0/BP_Asteroid_0.BP_Asteroid_0_C");
    PrimaryActorTick.bCanEverTick = true;
    m_AsteroidClass = AsteroidFinder.Class;
}

void APortionCeinture::BeginPlay()
{
    Super::BeginPlay();
    if (Role == ROLE_Authority)
    {
        // 30 spokes of 3 make 90 places. With a RadialStep of 0.1 they lie at 1, 1.1 and 1.2 times
        // the portion's distance from Center, before jitter.
        GeneratePortion(30, 3, 0.1f, 750.f);
    }
}

void APortionCeinture::GeneratePortion(uint32 Steps, uint32 PerStep, float RadialStep, float VerticalOffset)
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    // 90 degrees over 30 steps is 3 degrees per spoke, so the last spoke stands a full quarter
    // turn from the portion's own position. Jitter is 6000 across and 10000 up and down.
    const FBeltLayout Layout{Center, 90.f, Steps, PerStep, RadialStep, VerticalOffset, 6000, 10000};
    // The portion is laid out whatever already stands there.
    FActorSpawnParameters Parameters;
    Parameters.bNoCollisionFail = true;
    const uint32 Total = Layout.LayOut(GetActorLocation(),
                                       [&](uint32, uint32, const FVector& Location)
                                       {
                                           AActor* Asteroid = World->SpawnActor(m_AsteroidClass, &Location,
                                                                                nullptr, Parameters);
                                           // Leaving here skips the four seeded draws, so the
                                           // stream advances only for asteroids that were created.
                                           if (!Asteroid)
                                           {
                                               return;
                                           }
                                           // The portion's asteroids stay where they are put.
                                           TArray<UPrimitiveComponent*> Primitives;
                                           Asteroid->GetComponents(Primitives);
                                           // Physics is switched off on each primitive component,
                                           // not just the root, since any of them may simulate on
                                           // its own.
                                           for (UPrimitiveComponent* Primitive : Primitives)
                                           {
                                               Primitive->SetSimulatePhysics(false);
                                           }
                                           // A span of 360 gives each angle between -180 and 180
                                           // degrees, hence any orientation.
                                           ScaleAndTiltAsteroid(*Asteroid, 360.f);
                                       });
    // Counts the places laid out, not the asteroids that were created.
    DebugMessage(-1, 15.f, EDebugColor::Red,
                 FString::Printf("LevelGenerator | Total spawned asteroids = %u", Total));
}
