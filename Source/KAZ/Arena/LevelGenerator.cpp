/*
 * Fills a fixed table with asteroids once, then walks it a slice at a time to hide the distant
 * ones. BeginPlay reseeds the stream and, on the server, has GenerateField spawn through
 * FBeltLayout and record each asteroid by spoke and place. Tick then carries a row and column
 * cursor through that table from frame to frame, measuring from the local player's acknowledged
 * pawn.
 */
#include "Arena/LevelGenerator.h"

#include "Arena/BeltLayout.h"
#include "Arena/FirstPlayerView.h"
#include "Core/CLibraryRand.h"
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
    // GenerateField draws an index from 0 to 2 into this array, so a change in its size must be
    // matched by the count in that draw.
    m_AsteroidClasses = {Asteroid3Finder.Class, Asteroid4Finder.Class, Asteroid5Finder.Class};
}

void ALevelGenerator::BeginPlay()
{
    Super::BeginPlay();
    // Done before the role test, so clients restart their stream too, and before GenerateField,
    // whose sizes and tilts draw from it.
    SeededRandomInit(0);
    if (Role == ROLE_Authority)
    {
        // 100 spokes of 10 places fill the NumRows by NumColumns table exactly.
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
    // 360 degrees over 100 steps puts the spokes 3.6 degrees apart. The last two values are the
    // jitter: 300 across and 500 up and down.
    const FBeltLayout Layout{m_FieldCenter, 360.f, Steps, PerStep, RadialStep, VerticalOffset, 300, 500};
    // The belt is laid out whatever already stands there.
    FActorSpawnParameters Parameters;
    Parameters.bNoCollisionFail = true;
    const uint32 Total = Layout.LayOut(GetActorLocation(),
                                       [&](uint32 Row, uint32 Column, const FVector& Location)
                                       {
                                           // Drawn after the place's three jitter draws and before
                                           // the spawn, so this code takes four rand draws per
                                           // place even when no asteroid results.
                                           const int32 ClassIndex = RandWholeNumber(3);
                                           AActor* Asteroid = World->SpawnActor(
                                               m_AsteroidClasses[ClassIndex], &Location, nullptr, Parameters);
                                           // A refused spawn takes nothing from the seeded stream,
                                           // so the next asteroid created gets the size and tilt
                                           // this one would have had.
                                           if (Asteroid)
                                           {
                                               ScaleAndTiltAsteroid(*Asteroid, 60.f);
                                           }
                                           // Spokes or places beyond the table are spawned but not kept: the
                                           // table has no room.
                                           if (Row < NumRows && Column < NumColumns)
                                           {
                                               m_Asteroids[Row][Column] = Asteroid;
                                               m_bTableFilled = true;
                                           }
                                       });
    // Total counts the places visited, including those where no asteroid was created.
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
    // This return and the next leave the cursor where it is, so the sweep resumes at the same slot
    // once a pawn is available. The message is sent again on each frame until then.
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
    if (!m_bTableFilled)
    {
        // Nothing to hide (a client's table stays empty): the cursor moves on past the empty slots.
        const uint32 Next = (m_CullRow * NumColumns + m_CullColumn + SlotsPerFrame) % (NumRows * NumColumns);
        // Splits the flat slot number back into row and column. From row 95, column 0 the next
        // slot is (950 + 100) % 1000 = 50, which is row 5, column 0.
        m_CullRow = Next / NumColumns;
        m_CullColumn = Next % NumColumns;
        return;
    }
    const FVector Viewer = View.AcknowledgedPawn->GetActorLocation();
    for (uint32 Visit = 0; Visit < SlotsPerFrame; ++Visit)
    {
        if (AActor* Asteroid = m_Asteroids[m_CullRow][m_CullColumn].Get())
        {
            // Comparing squared distances spares a square root for each asteroid.
            const bool bFar =
                FVector::DistSquared(Viewer, Asteroid->GetActorLocation()) > CullDistanceSquared;
            // Both states are set on each visit, so an asteroid that comes back into range is
            // shown and ticks again when the sweep next reaches it.
            Asteroid->SetActorHiddenInGame(bFar);
            Asteroid->SetActorTickEnabled(!bFar);
        }
        // Columns advance first and carry into the row; after row 99, column 9 the cursor is back
        // at row 0, column 0.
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
