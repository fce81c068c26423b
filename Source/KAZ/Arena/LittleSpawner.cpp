/*
 * Makes a fixed number of spawn attempts at random points in a cube centred on the actor.
 * BeginPlay reseeds the stream and, on the server, calls SpawnAsteroids, which takes each point
 * and type from rand and each orientation from the seeded stream.
 */
#include "Arena/LittleSpawner.h"

#include "Core/CLibraryRand.h"
#include "Core/DebugMessage.h"
#include "Core/SeededRandom.h"
#include "Object/ClassFinder.h"
#include "World/World.h"

#include <algorithm>

KAZ_IMPLEMENT_CLASS(ALittleSpawner)

ALittleSpawner::ALittleSpawner()
{
    // Static finders, so the four lookups run once, when the first spawner is constructed.
    static TClassFinder<AActor> Asteroid0Finder(
        "/Game/Props/Blueprints/Asteroids/Asteroid_0/BP_Asteroid_0.BP_Asteroid_0_C");
    static TClassFinder<AActor> Asteroid1Finder(
        "/Game/Props/Blueprints/Asteroids/Asteroid_0/BP_Asteroid_1.BP_Asteroid_1_C");
    static TClassFinder<AActor> Asteroid2Finder(
        "/Game/Props/Blueprints/Asteroids/Asteroid_0/BP_Asteroid_2.BP_Asteroid_2_C");
    static TClassFinder<AActor> Asteroid3Finder(
        "/Game/Props/Blueprints/Asteroids/Asteroid_0/BP_Asteroid_3.BP_Asteroid_3_C");
    PrimaryActorTick.bCanEverTick = true;
    // The index drawn in SpawnAsteroids runs from 0 to 3 and must stay within this array.
    m_AsteroidClasses = {Asteroid0Finder.Class, Asteroid1Finder.Class, Asteroid2Finder.Class,
                         Asteroid3Finder.Class};
}

void ALittleSpawner::BeginPlay()
{
    Super::BeginPlay();
    // Runs on clients as well, since it comes before the role test; it must also precede
    // SpawnAsteroids, which draws from the stream.
    SeededRandomInit(0);
    if (Role == ROLE_Authority)
    {
        SpawnAsteroids();
    }
}

void ALittleSpawner::SpawnAsteroids()
{
    // One missing type is worth a line; the others still spawn, and a draw of the missing one simply
    // creates nothing, so the draws stay the same whatever content is present.
    if (std::any_of(m_AsteroidClasses.begin(), m_AsteroidClasses.end(),
                    [](const TSubclassOf<AActor>& Class) { return !Class; }))
    {
        DebugMessage(-1, 15.f, EDebugColor::Cyan, FString("LittleSpawner | Blueprint introuvable"));
    }
    UWorld* World = GetWorld();
    if (!World)
    {
        DebugMessage(-1, 15.f, EDebugColor::Cyan, FString("LittleSpawner | Monde introuvable"));
        return;
    }
    const FVector Origin = GetActorLocation();
    for (int32 Attempt = 0; Attempt < NumAttempts; ++Attempt)
    {
        // RandWholeNumber(10001) gives 0 to 10000, so the offset runs from -5000 to 5000, both
        // ends included.
        const int32 OffsetX = RandWholeNumber(2 * Spread + 1) - Spread;
        const int32 OffsetY = RandWholeNumber(2 * Spread + 1) - Spread;
        const int32 OffsetZ = RandWholeNumber(2 * Spread + 1) - Spread;
        const FVector Location = Origin + FVector(static_cast<float>(OffsetX), static_cast<float>(OffsetY),
                                                  static_cast<float>(OffsetZ));
        // Four rand draws are made per attempt before the spawn is tried, so a refusal does not
        // change how many this loop takes.
        const int32 TypeIndex = RandWholeNumber(4);
        // Default spawn settings: a type that asks for a placement test is refused at a blocked point.
        AActor* Asteroid = World->SpawnActor(m_AsteroidClasses[TypeIndex], &Location, nullptr);
        // Orientations are drawn only for asteroids that exist. If the second attempt fails, the
        // third takes the second orientation of the stream.
        if (Asteroid)
        {
            // Named locals keep the draws in pitch, yaw, roll order; as constructor arguments
            // their order would be unspecified.
            const float Pitch = SeededRandom() * 360.f;
            const float Yaw = SeededRandom() * 360.f;
            const float Roll = SeededRandom() * 360.f;
            Asteroid->SetActorRotation(FRotator(Pitch, Yaw, Roll));
        }
    }
}
