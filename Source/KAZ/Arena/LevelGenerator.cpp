#include "Arena/LevelGenerator.h"

#include "Core/CLibraryRand.h"
#include "Arena/FirstPlayerView.h"
#include "Arena/VerticalTurn.h"
#include "Core/DebugMessage.h"
#include "Core/SeededRandom.h"
#include "Framework/Pawn.h"
#include "Object/ClassFinder.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(ALevelGenerator)

namespace
{
void ShowCullingProblem(const char* Text)
{
    DebugMessage(-1, 15.f, EDebugColor::Cyan, FString(Text));
}
} // namespace

ALevelGenerator::ALevelGenerator()
{
    static TClassFinder<AActor> Asteroid3Finder("/Game/Props/Asteroids/BP_Asteroide_3.BP_Asteroide_3_C");
    static TClassFinder<AActor> Asteroid4Finder("/Game/Props/Asteroids/BP_Asteroide_4.BP_Asteroide_4_C");
    static TClassFinder<AActor> Asteroid5Finder("/Game/Props/Asteroids/BP_Asteroide_5.BP_Asteroide_5_C");
    PrimaryActorTick.bCanEverTick = true;
    m_AsteroidClasses = {Asteroid3Finder.Class, Asteroid4Finder.Class, Asteroid5Finder.Class};
}

void ALevelGenerator::BeginPlay()
{
    Super::BeginPlay();
    SeededRandomInit(0);
    if (Role == ROLE_Authority)
    {
        GenerateField(100, 10, 0.075f, 500.f);
    }
}

void ALevelGenerator::GenerateField(uint32 Steps, uint32 PerStep, float RadialStep, float VerticalOffset)
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    FVector Spoke = GetActorLocation() - m_FieldCenter;
    uint32 Total = 0;
    if (Steps != 0)
    {
        const FVerticalTurn Turn = FVerticalTurn::FromDegrees(360.f / static_cast<float>(Steps));
        // The belt is laid out whatever already stands there.
        FActorSpawnParameters Parameters;
        Parameters.bNoCollisionFail = true;
        for (uint32 Row = 0; Row < Steps; ++Row)
        {
            // Turning first puts the first spoke one step past the generator and the last one on it.
            Spoke = Turn.Apply(Spoke);
            Total += PerStep;
            for (uint32 Column = 0; Column < PerStep; ++Column)
            {
                const int32 JitterX = RandWholeNumber(601) - 300;
                const int32 JitterY = RandWholeNumber(601) - 300;
                const int32 JitterZ = RandWholeNumber(1001) - 500;
                const float Distance = static_cast<float>(Column) * RadialStep + 1.f;
                FVector Location = m_FieldCenter + Spoke * Distance +
                                   FVector(static_cast<float>(JitterX), static_cast<float>(JitterY),
                                           static_cast<float>(JitterZ));
                Location.Z += Column % 2 == 0 ? VerticalOffset : -VerticalOffset;

                const int32 ClassIndex = RandWholeNumber(3);
                AActor* Asteroid =
                    World->SpawnActor(m_AsteroidClasses[ClassIndex], &Location, nullptr, Parameters);
                if (Asteroid)
                {
                    const float Size = SeededRandom() * 4.f + 1.f;
                    Asteroid->SetActorScale3D(FVector(Size, Size, Size));
                    const float Pitch = SeededRandom() * 60.f - 30.f;
                    const float Yaw = SeededRandom() * 60.f - 30.f;
                    const float Roll = SeededRandom() * 60.f - 30.f;
                    Asteroid->SetActorRotation(FRotator(Pitch, Yaw, Roll));
                }
                // Spokes or places beyond the table are spawned but not kept: the table has no room.
                if (Row < NumRows && Column < NumColumns)
                {
                    m_Asteroids[Row][Column] = Asteroid;
                }
            }
        }
    }
    DebugMessage(-1, 15.f, EDebugColor::Red,
                 FString::Printf("LevelGenerator | Total spawned asteroids = %u", Total));
}

void ALevelGenerator::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const UWorld* World = GetWorld();
    if (!World)
    {
        ShowCullingProblem("LevelGenerator | UWorld* monde = nullptr");
        return;
    }
    const FFirstPlayerView View = GetFirstPlayerView(*World);
    if (!View.Controller)
    {
        ShowCullingProblem("LevelGenerator | APlayerController* joueur = nullptr");
        return;
    }
    if (!View.AcknowledgedPawn)
    {
        ShowCullingProblem("LevelGenerator | APawn* objetJoueur = nullptr");
        return;
    }
    const FVector Viewer = View.AcknowledgedPawn->GetActorLocation();
    for (uint32 Visit = 0; Visit < SlotsPerFrame; ++Visit)
    {
        if (AActor* Asteroid = m_Asteroids[m_CullRow][m_CullColumn].Get())
        {
            const bool bFar =
                FVector::DistSquared(Viewer, Asteroid->GetActorLocation()) > CullDistanceSquared;
            Asteroid->SetActorHiddenInGame(bFar);
            Asteroid->SetActorTickEnabled(!bFar);
        }
        if (++m_CullColumn == NumColumns)
        {
            m_CullColumn = 0;
            if (++m_CullRow == NumRows)
            {
                m_CullRow = 0;
            }
        }
    }
}
