#include "Arena/PortionCeinture.h"

#include "Core/CLibraryRand.h"
#include "Arena/VerticalTurn.h"
#include "Core/DebugMessage.h"
#include "Core/SeededRandom.h"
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
    FVector Spoke = GetActorLocation() - Center;
    uint32 Total = 0;
    if (Steps != 0)
    {
        const FVerticalTurn Turn = FVerticalTurn::FromDegrees(90.f / static_cast<float>(Steps));
        // The portion is laid out whatever already stands there.
        FActorSpawnParameters Parameters;
        Parameters.bNoCollisionFail = true;
        for (uint32 Step = 0; Step < Steps; ++Step)
        {
            Spoke = Turn.Apply(Spoke);
            Total += PerStep;
            for (uint32 Place = 0; Place < PerStep; ++Place)
            {
                const int32 JitterX = RandWholeNumber(12001) - 6000;
                const int32 JitterY = RandWholeNumber(12001) - 6000;
                const int32 JitterZ = RandWholeNumber(20001) - 10000;
                const float Distance = static_cast<float>(Place) * RadialStep + 1.f;
                FVector Location = Center + Spoke * Distance +
                                   FVector(static_cast<float>(JitterX), static_cast<float>(JitterY),
                                           static_cast<float>(JitterZ));
                Location.Z += Place % 2 == 0 ? VerticalOffset : -VerticalOffset;

                AActor* Asteroid = World->SpawnActor(m_AsteroidClass, &Location, nullptr, Parameters);
                if (!Asteroid)
                {
                    continue;
                }
                // The portion's asteroids stay where they are put.
                TArray<UPrimitiveComponent*> Primitives;
                Asteroid->GetComponents(Primitives);
                for (UPrimitiveComponent* Primitive : Primitives)
                {
                    Primitive->SetSimulatePhysics(false);
                }
                const float Size = SeededRandom() * 4.f + 1.f;
                Asteroid->SetActorScale3D(FVector(Size, Size, Size));
                const float Pitch = SeededRandom() * 360.f - 180.f;
                const float Yaw = SeededRandom() * 360.f - 180.f;
                const float Roll = SeededRandom() * 360.f - 180.f;
                Asteroid->SetActorRotation(FRotator(Pitch, Yaw, Roll));
            }
        }
    }
    DebugMessage(-1, 15.f, EDebugColor::Red,
                 FString::Printf("LevelGenerator | Total spawned asteroids = %u", Total));
}
