/*
 * Checks the asteroid belt that the level generator lays out, the turn that leads from one spoke
 * to the next, and the sweep that hides asteroids far from the player. Two random sources are at
 * work: rand gives positions and types, the seeded stream gives sizes and tilts. Tests seed rand
 * before the layout and can then repeat the draws in the same order to work out what each slot
 * must hold. The sweep tests step whole frames and compare the row and column cursor with the
 * asteroids' hidden flags. Some tests call GenerateField directly without beginning play, so that
 * the world holds only the field they asked for.
 */
#include "KAZ/Arena/ArenaMachine.h"

#include "Arena/LevelGenerator.h"
#include "Arena/VerticalTurn.h"
#include "Core/CLibraryRand.h"
#include "Core/SeededRandom.h"

#include <cmath>

namespace
{
// A generator as the map places it: with a root, so it has a place of its own.
class ATestPlacedGenerator : public ALevelGenerator
{
    KAZ_DECLARE_CLASS(ATestPlacedGenerator, ALevelGenerator)

public:
    // Without a root the spokes gather around the world's origin, wherever the generator was
    // placed; WithoutRootEverySpokeIsOnTheCentre plays that case.
    ATestPlacedGenerator() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }
};
KAZ_IMPLEMENT_CLASS(ATestPlacedGenerator)

const FVector GeneratorLocation(10000.f, 2000.f, 300.f);

FString TotalLine(uint32 Total)
{
    return FString::Printf("LevelGenerator | Total spawned asteroids = %u", Total);
}

// Compares each actor with every class in the generator's list, so the count is right only while
// the list names no class twice.
int32 CountAsteroids(FArenaMachine& Machine, const ALevelGenerator& Generator)
{
    int32 Count = 0;
    for (AActor* Actor : Machine.ActorsOf<AActor>())
    {
        for (const TSubclassOf<AActor>& Class : Generator.GetAsteroidClasses())
        {
            Count += Actor->GetClass() == Class.Get();
        }
    }
    return Count;
}

struct FGeneratorTest : ::testing::Test
{
    FArenaMachine Machine;
    ALevelGenerator* Generator = nullptr;

    void PlaceAndBegin(uint32 Seed)
    {
        // Seeded before play begins, because begin-play lays out the belt and takes its draws from
        // rand.
        std::srand(Seed);
        Generator = Machine.Place<ALevelGenerator>(GeneratorLocation, FRotator::ZeroRotator,
                                                   ATestPlacedGenerator::StaticClass());
        Machine.BeginPlay();
    }

    // Goes row by row and passes null for an empty slot, so Visit must allow for that. A fatal
    // assertion inside Visit ends only that one call; the remaining slots are still visited.
    template <typename F> void ForEachSlot(F&& Visit)
    {
        for (uint32 Row = 0; Row < ALevelGenerator::NumRows; ++Row)
        {
            for (uint32 Column = 0; Column < ALevelGenerator::NumColumns; ++Column)
            {
                Visit(Row, Column, Generator->GetAsteroid(Row, Column));
            }
        }
    }
};
} // namespace

TEST(VerticalTurnTest, StepsAddUpToTheTurnOfTheirTotalAngle)
{
    struct FCase
    {
        float StepDegrees;
        int32 Steps;
    };
    const FVector Start(10000.f, 2000.f, 300.f);
    // The totals are 360, 90, 360 and 360 degrees. The step of 360/7 has no exact float value, so
    // its rounding adds up over the turns.
    for (const FCase Case : {FCase{3.6f, 100}, FCase{3.f, 30}, FCase{360.f / 7.f, 7}, FCase{1.f, 360}})
    {
        SCOPED_TRACE(::testing::Message() << Case.Steps << " steps of " << Case.StepDegrees);
        const FVerticalTurn Turn = FVerticalTurn::FromDegrees(Case.StepDegrees);
        FVector V = Start;
        for (int32 Step = 0; Step < Case.Steps; ++Step)
        {
            V = Turn.Apply(V);
        }
        // Worked out in double from the float step, so the reference has next to no drift of its
        // own. For 30 steps of 3 degrees the angle is 90, and (10000, 2000) must arrive near
        // (-2000, 10000).
        const double Radians = double(Case.StepDegrees) * Case.Steps * 3.14159265358979323846 / 180.0;
        const double ExpectedX = Start.X * std::cos(Radians) - Start.Y * std::sin(Radians);
        const double ExpectedY = Start.X * std::sin(Radians) + Start.Y * std::cos(Radians);
        // Single-precision drift of the repeated turn, well under a unit at this distance.
        EXPECT_NEAR(V.X, ExpectedX, 0.5);
        EXPECT_NEAR(V.Y, ExpectedY, 0.5);
        // Compared exactly, because the turn must leave the height untouched however often it is
        // applied.
        EXPECT_EQ(V.Z, Start.Z);
    }
}

TEST_F(FGeneratorTest, LaysOutTheBeltFromTheDrawsInOrder)
{
    constexpr uint32 Seed = 1234;
    SCOPED_TRACE(::testing::Message() << "rand seed " << Seed);
    PlaceAndBegin(Seed);

    // The table has 100 rows of 10 columns, and begin-play fills each slot.
    EXPECT_EQ(CountAsteroids(Machine, *Generator), 1000);
    Machine.ExpectShown({{TotalLine(1000), EDebugColor::Red}});

    // The same draws again, in the order the belt takes them: jitter X, Y, Z, then the type.
    std::srand(Seed);
    const FVerticalTurn Turn = FVerticalTurn::FromDegrees(3.6f);
    FVector Spoke = GeneratorLocation;
    for (uint32 Row = 0; Row < ALevelGenerator::NumRows; ++Row)
    {
        // The turn comes before the row is used, so row 0 already stands at 3.6 degrees and row 99
        // at the full 360.
        Spoke = Turn.Apply(Spoke);
        for (uint32 Column = 0; Column < ALevelGenerator::NumColumns; ++Column)
        {
            SCOPED_TRACE(::testing::Message() << "slot " << Row << ", " << Column);
            // The draw runs from 0 to 600, so the jitter runs from -300 to 300. Each draw has its
            // own statement, because C++ does not fix the order in which function arguments are
            // evaluated.
            const float JitterX = float(RandWholeNumber(601) - 300);
            const float JitterY = float(RandWholeNumber(601) - 300);
            const float JitterZ = float(RandWholeNumber(1001) - 500);
            const int32 Type = RandWholeNumber(3);
            // The whole spoke vector is stretched, its height included. In column 2 the factor is
            // 2 * 0.075 + 1 = 1.15, so a height of 300 becomes 345 before the jitter and the 500
            // for an even column are added.
            const FVector Expected = Spoke * (float(Column) * 0.075f + 1.f) +
                                     FVector(JitterX, JitterY, JitterZ + (Column % 2 == 0 ? 500.f : -500.f));
            AActor* Asteroid = Generator->GetAsteroid(Row, Column);
            ASSERT_NE(Asteroid, nullptr);
            EXPECT_EQ(Asteroid->GetClass(), Generator->GetAsteroidClasses()[Type].Get());
            EXPECT_TRUE(Asteroid->GetActorLocation().Equals(Expected, 0.01f))
                << Asteroid->GetActorLocation().ToString().ToUtf8() << " vs " << Expected.ToString().ToUtf8();
            const FVector Scale = Asteroid->GetActorScale3D();
            EXPECT_GE(Scale.X, 1.f);
            EXPECT_LT(Scale.X, 5.f);
            // One size serves all three axes.
            EXPECT_EQ(Scale, FVector(Scale.X));
            const FRotator Tilt = Asteroid->GetActorRotation();
            for (float Angle : {Tilt.Pitch, Tilt.Yaw, Tilt.Roll})
            {
                // Tilts are drawn within 30 degrees either way; the extra hundredth leaves room
                // for float rounding.
                EXPECT_LE(std::abs(Angle), 30.01f);
            }
        }
    }
    // The last spoke lies on the generator again.
    EXPECT_TRUE(Spoke.Equals(GeneratorLocation, 0.5f));
}

TEST_F(FGeneratorTest, SizesAndTiltsRepeatFromMatchToMatchPositionsAndTypesVary)
{
    // Another match: a different rand sequence, and a seeded stream left elsewhere by earlier draws.
    FArenaMachine OtherMatch;
    {
        FMachineScope Scope(OtherMatch.Context());
        SeededRandomInit(987);
        SeededRandom();
    }
    // rand is one sequence for the whole process, so this match must finish its layout before
    // PlaceAndBegin seeds rand again for the other.
    std::srand(2);
    ALevelGenerator* Other = OtherMatch.Place<ALevelGenerator>(GeneratorLocation, FRotator::ZeroRotator,
                                                               ATestPlacedGenerator::StaticClass());
    OtherMatch.BeginPlay();
    PlaceAndBegin(1);

    // The first asteroid takes the stream's first four draws after the reseed: size, pitch, yaw, roll.
    {
        FMachineScope Scope(Machine.Context());
        SeededRandomInit(0);
        // A draw of 0.5 would give size 3 and, for the angles below, 0 degrees. The four draws
        // must stay in this order, as each takes the next number of the stream.
        const float Size = SeededRandom() * 4.f + 1.f;
        const float Pitch = SeededRandom() * 60.f - 30.f;
        const float Yaw = SeededRandom() * 60.f - 30.f;
        const float Roll = SeededRandom() * 60.f - 30.f;
        const FRotator Tilt(Pitch, Yaw, Roll);
        EXPECT_EQ(Generator->GetAsteroid(0, 0)->GetActorScale3D(), FVector(Size));
        EXPECT_TRUE(Generator->GetAsteroid(0, 0)->GetActorRotation().Equals(Tilt, 1.e-3f));
    }

    int32 DifferentPlaces = 0;
    int32 DifferentTypes = 0;
    ForEachSlot(
        [&](uint32 Row, uint32 Column, AActor* Asteroid)
        {
            const AActor* Twin = Other->GetAsteroid(Row, Column);
            ASSERT_TRUE(Asteroid && Twin);
            EXPECT_EQ(Asteroid->GetActorScale3D(), Twin->GetActorScale3D());
            EXPECT_TRUE(Asteroid->GetActorRotation().Equals(Twin->GetActorRotation(), 1.e-3f));
            // Adds 1 for each slot whose place differs; the types below are counted the same way.
            DifferentPlaces += Asteroid->GetActorLocation() != Twin->GetActorLocation();
            DifferentTypes += Asteroid->GetClass() != Twin->GetClass();
        });
    // Both bounds are loose on purpose. Two slots share a place only if all three jitters agree,
    // and with three types about two slots in three should differ, some 667 of 1000.
    EXPECT_GT(DifferentPlaces, 900);
    EXPECT_GT(DifferentTypes, 300);
}

TEST_F(FGeneratorTest, TheTotalCountsAttempts)
{
    struct FCase
    {
        uint32 Steps;
        uint32 PerStep;
    };
    // Play is not begun here, since that would add the belt's own thousand asteroids to the count.
    Generator = Machine.Place<ALevelGenerator>(GeneratorLocation, FRotator::ZeroRotator,
                                               ATestPlacedGenerator::StaticClass());
    FMachineScope Scope(Machine.Context());
    int32 Expected = 0;
    // Two of the cases multiply to 0, and the line with the total must appear for them too.
    for (const FCase Case : {FCase{0, 10}, FCase{3, 2}, FCase{5, 0}})
    {
        SCOPED_TRACE(::testing::Message() << Case.Steps << " x " << Case.PerStep);
        // Clears the earlier lines so that the check below sees only those of this call.
        Machine.ClearShown();
        Generator->GenerateField(Case.Steps, Case.PerStep, 0.075f, 500.f);
        // The asteroids of earlier calls stay in the world, so this sum grows from 0 to 6 and
        // stays there, while the line shown gives the total of one call.
        Expected += int32(Case.Steps * Case.PerStep);
        EXPECT_EQ(CountAsteroids(Machine, *Generator), Expected);
        Machine.ExpectShown({{TotalLine(Case.Steps * Case.PerStep), EDebugColor::Red}});
    }
}

TEST_F(FGeneratorTest, SpokesAndPlacesBeyondTheTableAreSpawnedButNotKept)
{
    std::srand(6);
    Generator = Machine.Place<ALevelGenerator>(GeneratorLocation, FRotator::ZeroRotator,
                                               ATestPlacedGenerator::StaticClass());
    FMachineScope Scope(Machine.Context());
    // One spoke and one place more than the table holds: 1111 asteroids are spawned and 1000 of
    // them have a slot.
    Generator->GenerateField(101, 11, 0.075f, 500.f);
    Machine.ExpectShown({{TotalLine(101 * 11), EDebugColor::Red}});
    std::vector<AActor*> Spawned;
    for (AActor* Actor : Machine.ActorsOf<AActor>())
    {
        if (Actor != Generator)
        {
            Spawned.push_back(Actor);
        }
    }
    // Must hold before the lookup below, which reaches index 99 * 11 + 9 = 1098. A spoke takes 11
    // entries in spawn order, so slot (1, 0) is entry 11, not 10.
    ASSERT_EQ(Spawned.size(), 101u * 11u);
    // Each slot holds its own spoke's place, in spawn order; the rest is left out of the table.
    ForEachSlot([&Spawned](uint32 Row, uint32 Column, AActor* Asteroid)
                { ASSERT_EQ(Asteroid, Spawned[Row * 11 + Column]) << Row << ", " << Column; });
}

TEST_F(FGeneratorTest, WithoutRootEverySpokeIsOnTheCentre)
{
    std::srand(5);
    // Places the plain class, which has no root, instead of the test class that adds one.
    Generator = Machine.Place<ALevelGenerator>(GeneratorLocation);
    // Every spoke, two places each: a thousand asteroids in one heap would only slow the test down.
    FMachineScope Scope(Machine.Context());
    Generator->GenerateField(100, 2, 0.075f, 500.f);
    ForEachSlot(
        [](uint32 Row, uint32 Column, AActor* Asteroid)
        {
            // Only two places were asked for on each spoke, so columns 2 to 9 stay empty.
            if (Column >= 2)
            {
                EXPECT_EQ(Asteroid, nullptr);
                return;
            }
            ASSERT_NE(Asteroid, nullptr);
            const FVector Location = Asteroid->GetActorLocation();
            // Stretching a spoke of length zero changes nothing, so only the jitter and this
            // height are left of the position.
            const float Height = Column % 2 == 0 ? 500.f : -500.f;
            EXPECT_LE(std::abs(Location.X), 300.f) << Row;
            EXPECT_LE(std::abs(Location.Y), 300.f) << Row;
            EXPECT_LE(std::abs(Location.Z - Height), 500.f) << Row;
        });
}

TEST_F(FGeneratorTest, CullsAsteroidsBeyondTheSquaredDistanceStrictly)
{
    // The squared distance is compared with 250,000,000 and only a greater one counts as far.
    // Offset (15000, 5001) gives 250,010,001 and is hidden; 15811 alone gives 249,987,721 and
    // stays visible, while 15812 gives 250,019,344 and is hidden.
    struct FCase
    {
        FVector Offset;
        bool bFar;
    };
    PlaceAndBegin(7);
    const FVector Viewer(-3000.f, 1000.f, 0.f);
    Machine.AddPlayer(Viewer);
    AActor* Asteroid = Generator->GetAsteroid(0, 0);
    // 15000² + 5000² is exactly 250,000,000 in single precision.
    for (const FCase Case :
         {FCase{FVector(15000.f, 5000.f, 0.f), false}, FCase{FVector(15000.f, 5001.f, 0.f), true},
          FCase{FVector(0.f, 0.f, -15812.f), true}, FCase{FVector(0.f, 15811.f, 0.f), false},
          FCase{FVector::ZeroVector, false}})
    {
        SCOPED_TRACE(Case.Offset.ToString().ToUtf8());
        Asteroid->SetActorLocation(Viewer + Case.Offset);
        // Ten frames make one full sweep, so slot (0, 0) is visited once in each case.
        Machine.StepFrames(10);
        EXPECT_EQ(Asteroid->bHidden, Case.bFar);
        // Culling switches the tick together with the visibility, and a near asteroid gets both
        // back.
        EXPECT_EQ(Asteroid->IsActorTickEnabled(), !Case.bFar);
    }
}

TEST_F(FGeneratorTest, TenFramesVisitEverySlotOnceAndTheEleventhStartsAgain)
{
    PlaceAndBegin(8);
    // So far away that each asteroid the sweep visits becomes hidden, which makes the hidden flags
    // a record of the visited slots.
    Machine.AddPlayer(FVector(1.e6f, 0.f, 0.f));
    const auto ExpectHiddenUpTo = [this](uint32 VisitedSlots)
    {
        ForEachSlot(
            [VisitedSlots](uint32 Row, uint32 Column, AActor* Asteroid)
            { ASSERT_EQ(Asteroid->bHidden, Row * ALevelGenerator::NumColumns + Column < VisitedSlots); });
    };
    for (uint32 Frame = 1; Frame <= 10; ++Frame)
    {
        SCOPED_TRACE(::testing::Message() << "frame " << Frame);
        Machine.StepFrame();
        ExpectHiddenUpTo(Frame * 100);
        // Ten rows a frame: row 30 after frame 3, and row 0 again after frame 10.
        EXPECT_EQ(Generator->GetCullRow(), Frame * 10 % 100);
        EXPECT_EQ(Generator->GetCullColumn(), 0u);
    }
    // Shows them all again by hand, so that only those visited by the eleventh frame are hidden
    // afterwards.
    ForEachSlot([](uint32, uint32, AActor* Asteroid) { Asteroid->SetActorHiddenInGame(false); });
    Machine.StepFrame();
    ExpectHiddenUpTo(100);
}

TEST_F(FGeneratorTest, AFrameWithoutPlayerOrShipShowsWhyAndLeavesTheCursor)
{
    PlaceAndBegin(9);
    FMachineScope Scope(Machine.Context());
    // A controller that is not a player's does not count.
    Machine.World().SpawnActor<AController>();
    // Removes the line with the total that begin-play has shown.
    Machine.ClearShown();
    Machine.StepFrame();
    Machine.ExpectShown({{"LevelGenerator | APlayerController* joueur = nullptr", EDebugColor::Cyan}});

    APlayerController* Player = Machine.AddPlayerController();
    Machine.ClearShown();
    Machine.StepFrame();
    Machine.ExpectShown({{"LevelGenerator | APawn* objetJoueur = nullptr", EDebugColor::Cyan}});

    // The two frames without a ship must not move the cursor, or the slots they skipped would wait
    // for the next sweep.
    EXPECT_EQ(Generator->GetCullRow(), 0u);
    EXPECT_EQ(Generator->GetCullColumn(), 0u);
    Player->Possess(SpawnTestPawn(Machine.World(), FVector::ZeroVector, std::nullopt));
    Machine.StepFrame();
    EXPECT_EQ(Generator->GetCullRow(), 10u);
}

TEST_F(FGeneratorTest, ADestroyedAsteroidIsAnEmptySlot)
{
    PlaceAndBegin(10);
    Machine.AddPlayer(FVector(1.e6f, 0.f, 0.f));
    AActor* Asteroid = Generator->GetAsteroid(0, 3);
    ASSERT_TRUE(Asteroid->Destroy());
    // The slot reads as empty at once, before any frame has run.
    EXPECT_EQ(Generator->GetAsteroid(0, 3), nullptr);
    // The sweep passes over the slot, also once the asteroid's memory has gone at the end of a frame.
    Machine.StepFrames(11);
    EXPECT_EQ(Generator->GetAsteroid(0, 3), nullptr);
    // The next slot in the row is hidden, so the sweep did not stop at the gap.
    EXPECT_TRUE(Generator->GetAsteroid(0, 4)->bHidden);
    EXPECT_EQ(Generator->GetCullRow(), 10u);
}

TEST(LevelGeneratorClientTest, AClientsEmptyTableIsSweptAsOnTheHost)
{
    FArenaMachine Machine(NM_Client);
    auto* Generator = Machine.Place<ALevelGenerator>(GeneratorLocation, FRotator::ZeroRotator,
                                                     ATestPlacedGenerator::StaticClass());
    Machine.BeginPlay();
    // A client spawns no asteroids of its own, so the sweep below runs over a table of empty
    // slots.
    EXPECT_EQ(CountAsteroids(Machine, *Generator), 0);
    // Without a player's ship the cursor stays and the frame says why.
    APlayerController* Player = Machine.AddPlayerController();
    Machine.ClearShown();
    Machine.StepFrame();
    Machine.ExpectShown({{"LevelGenerator | APawn* objetJoueur = nullptr", EDebugColor::Cyan}});
    EXPECT_EQ(Generator->GetCullRow(), 0u);

    {
        FMachineScope Scope(Machine.Context());
        Player->Possess(SpawnTestPawn(Machine.World(), FVector::ZeroVector, std::nullopt));
    }
    // The eleventh frame takes the cursor past its return to row 0, on to row 10.
    for (uint32 Frame = 1; Frame <= 11; ++Frame)
    {
        SCOPED_TRACE(::testing::Message() << "frame " << Frame);
        Machine.StepFrame();
        EXPECT_EQ(Generator->GetCullRow(), Frame * 10 % 100);
        EXPECT_EQ(Generator->GetCullColumn(), 0u);
    }
}
