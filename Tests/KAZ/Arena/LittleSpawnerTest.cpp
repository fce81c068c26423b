/*
 * Predicts what a spawner creates by replaying its random draws, then compares that with the
 * actors found in the world after BeginPlay. AttemptsOf replays std::rand for places and types,
 * and Orientations replays the separate seeded stream for rotations. Both reseed the stream they
 * read, so a test seeds std::rand again right before BeginPlay and calls Orientations only
 * afterwards. SpawnedAsteroids picks the created actors out by class, and the tests pair them by
 * index with the predictions, so spawn order matters.
 */
#include "KAZ/Arena/ArenaMachine.h"

#include "Arena/LittleSpawner.h"
#include "Core/CLibraryRand.h"
#include "Core/Quat.h"
#include "Core/SeededRandom.h"

#include <cmath>
#include <optional>

namespace
{
// A spawner as the map places it: with a root, so it has a place of its own.
class ATestPlacedSpawner : public ALittleSpawner
{
    KAZ_DECLARE_CLASS(ATestPlacedSpawner, ALittleSpawner)

public:
    ATestPlacedSpawner() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }
};
KAZ_IMPLEMENT_CLASS(ATestPlacedSpawner)

// A spawner whose content lacks its third asteroid type.
class ATestSpawnerMissingAType : public ATestPlacedSpawner
{
    KAZ_DECLARE_CLASS(ATestSpawnerMissingAType, ATestPlacedSpawner)

public:
    static constexpr int32 MissingType = 2;
    // The base constructors have already run here, so whatever they put in this entry is replaced.
    ATestSpawnerMissingAType() { m_AsteroidClasses[MissingType] = nullptr; }
};
KAZ_IMPLEMENT_CLASS(ATestSpawnerMissingAType)

const FVector SpawnerLocation(-20000.f, 8000.f, 1500.f);

struct FAttempt
{
    FVector Location;
    int32 Type = 0;
};

// The spawner's five attempts for a rand seed: offsets X, Y, Z, then the type, each attempt in turn.
std::vector<FAttempt> AttemptsOf(uint32 Seed, const FVector& Origin)
{
    // This resets the process-wide rand state, so the caller must seed again before the spawner is
    // to draw the same numbers.
    std::srand(Seed);
    std::vector<FAttempt> Attempts;
    for (int32 Index = 0; Index < ALittleSpawner::NumAttempts; ++Index)
    {
        FAttempt Attempt;
        // Each draw has its own statement because C++ leaves the evaluation order of function
        // arguments open, and the numbers must go to X, Y and Z in that order. A draw of 0 gives
        // -5000 and a draw of 10000 gives 5000.
        const float X = float(RandWholeNumber(10001) - 5000);
        const float Y = float(RandWholeNumber(10001) - 5000);
        const float Z = float(RandWholeNumber(10001) - 5000);
        Attempt.Location = Origin + FVector(X, Y, Z);
        // The type is drawn even for an attempt that ends up blocked, so a refusal does not shift
        // the numbers of the attempts after it.
        Attempt.Type = RandWholeNumber(4);
        Attempts.push_back(Attempt);
    }
    return Attempts;
}

// The n-th orientation the spawners give: three draws from the stream reseeded with 0.
std::vector<FRotator> Orientations(FMachineContext& Context, int32 Count)
{
    FMachineScope Scope(Context);
    SeededRandomInit(0);
    std::vector<FRotator> Result;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const float Pitch = SeededRandom() * 360.f;
        const float Yaw = SeededRandom() * 360.f;
        const float Roll = SeededRandom() * 360.f;
        Result.emplace_back(Pitch, Yaw, Roll);
    }
    return Result;
}

std::vector<AActor*> SpawnedAsteroids(FArenaMachine& Machine, const ALittleSpawner& Spawner)
{
    std::vector<AActor*> Found;
    for (AActor* Actor : Machine.ActorsOf<AActor>())
    {
        for (const TSubclassOf<AActor>& Class : Spawner.GetAsteroidClasses())
        {
            // Null entries are skipped, which the spawner with a missing type needs. The class
            // must match exactly, and an actor is added once per matching entry, so the counts
            // rely on the entries being different classes.
            if (Class && Actor->GetClass() == Class.Get())
            {
                Found.push_back(Actor);
            }
        }
    }
    return Found;
}
} // namespace

TEST(LittleSpawnerTest, TriesFiveAsteroidsWherePointsAreFree)
{
    struct FCase
    {
        const char* Name;
        // A blocking box placed before play: centre and half size; none when nothing blocks.
        std::optional<std::pair<FVector, FVector>> Block;
        // Indices into Attempts of those expected to succeed, in spawn order.
        std::vector<int32> CreatedAttempts;
    };
    constexpr uint32 Seed = 99;
    const std::vector<FAttempt> Attempts = AttemptsOf(Seed, SpawnerLocation);
    // The small box reaches 50 units from the first point along each axis, so this checks that the
    // seed keeps the other four points well clear of it.
    for (size_t Index = 1; Index < Attempts.size(); ++Index)
    {
        // The first point can be blocked alone.
        ASSERT_GT(FVector::Dist(Attempts[0].Location, Attempts[Index].Location), 1000.f);
    }
    for (const FCase& Case :
         {FCase{"nothing blocks", std::nullopt, {0, 1, 2, 3, 4}},
          FCase{"the first point is blocked", std::pair{Attempts[0].Location, FVector(50.f)}, {1, 2, 3, 4}},
          FCase{"the whole cube is blocked", std::pair{SpawnerLocation, FVector(6000.f)}, {}}})
    {
        SCOPED_TRACE(Case.Name);
        FArenaMachine Machine;
        if (Case.Block)
        {
            // The box has to stand before BeginPlay, when the spawner makes its attempts. The half
            // size of 6000 in the last case exceeds the largest offset of 5000, so it covers every
            // point that can be drawn.
            SpawnTestBox(Machine.World(), Case.Block->first, Case.Block->second);
        }
        ALittleSpawner* Spawner = Machine.Place<ALittleSpawner>(SpawnerLocation, FRotator::ZeroRotator,
                                                                ATestPlacedSpawner::StaticClass());
        // Seeding is the last step before play, so nothing done while setting up the world can
        // shift the sequence.
        std::srand(Seed);
        Machine.BeginPlay();

        const std::vector<AActor*> Created = SpawnedAsteroids(Machine, *Spawner);
        ASSERT_EQ(Created.size(), Case.CreatedAttempts.size());
        // A refused asteroid takes no orientation: the next one created gets the next.
        const std::vector<FRotator> Expected = Orientations(Machine.Context(), int32(Created.size()));
        for (size_t Index = 0; Index < Created.size(); ++Index)
        {
            // With the first point blocked, Created[0] is attempt 1 and takes that attempt's place
            // and type, yet it has Expected[0], the first orientation of the stream.
            const FAttempt& Attempt = Attempts[Case.CreatedAttempts[Index]];
            SCOPED_TRACE(::testing::Message() << "attempt " << Case.CreatedAttempts[Index]);
            EXPECT_EQ(Created[Index]->GetActorLocation(), Attempt.Location);
            EXPECT_EQ(Created[Index]->GetClass(), Spawner->GetAsteroidClasses()[Attempt.Type].Get());
            EXPECT_TRUE(Created[Index]->GetActorQuat().Equals(Expected[Index].Quaternion(), 1.e-4f));
            EXPECT_EQ(Created[Index]->GetActorScale3D(), FVector::OneVector);
        }
        // Blocked attempts are silent: no message is shown in any of the three cases.
        Machine.ExpectShown({});
    }
}

TEST(LittleSpawnerTest, OffsetsAreWholeNumbersWithinTheCube)
{
    FArenaMachine Machine;
    std::vector<ALittleSpawner*> Spawners;
    for (int32 Index = 0; Index < 40; ++Index)
    {
        // Spawners stand 50000 apart while offsets reach only 5000, so each asteroid can be traced
        // back to its own spawner.
        Spawners.push_back(Machine.Place<ALittleSpawner>(
            FVector(Index * 50000.f, 0.f, 0.f), FRotator::ZeroRotator, ATestPlacedSpawner::StaticClass()));
    }
    std::srand(3);
    Machine.BeginPlay();
    // The first spawner only supplies the class list; the asteroids of all forty are found through
    // it.
    for (AActor* Asteroid : SpawnedAsteroids(Machine, *Spawners[0]))
    {
        const FVector Location = Asteroid->GetActorLocation();
        // Rounds to the nearest spawner: X = 103000 gives 2.06, rounded to 2, so the spawner is at
        // 100000 and the offset is 3000.
        const float SpawnerX = std::round(Location.X / 50000.f) * 50000.f;
        for (const float Offset : {Location.X - SpawnerX, Location.Y, Location.Z})
        {
            EXPECT_EQ(Offset, std::round(Offset));
            EXPECT_LE(std::abs(Offset), 5000.f);
        }
    }
}

TEST(LittleSpawnerTest, EverySpawnerGivesItsNthAsteroidTheSameOrientation)
{
    FArenaMachine Machine;
    ALittleSpawner* First = Machine.Place<ALittleSpawner>(SpawnerLocation, FRotator::ZeroRotator,
                                                          ATestPlacedSpawner::StaticClass());
    Machine.Place<ALittleSpawner>(-SpawnerLocation, FRotator::ZeroRotator, ATestPlacedSpawner::StaticClass());
    std::srand(11);
    Machine.BeginPlay();
    // The first spawner's asteroids come first in spawn order, then the second's.
    const std::vector<AActor*> Asteroids = SpawnedAsteroids(Machine, *First);
    ASSERT_EQ(Asteroids.size(), 10u);
    for (size_t Index = 0; Index < 5; ++Index)
    {
        SCOPED_TRACE(::testing::Message() << "asteroid " << Index);
        // Asteroid Index + 5 is the same attempt of the second spawner.
        EXPECT_TRUE(Asteroids[Index]->GetActorQuat().Equals(Asteroids[Index + 5]->GetActorQuat(), 1.e-6f));
        EXPECT_NE(Asteroids[Index]->GetActorLocation(), Asteroids[Index + 5]->GetActorLocation());
    }
}

TEST(LittleSpawnerTest, AMissingTypeIsShownAndTheOthersStillSpawn)
{
    constexpr uint32 Seed = 99;
    const std::vector<FAttempt> Attempts = AttemptsOf(Seed, SpawnerLocation);
    FArenaMachine Machine;
    ALittleSpawner* Spawner = Machine.Place<ALittleSpawner>(SpawnerLocation, FRotator::ZeroRotator,
                                                            ATestSpawnerMissingAType::StaticClass());
    std::srand(Seed);
    Machine.BeginPlay();

    Machine.ExpectShown({{"LittleSpawner | Blueprint introuvable", EDebugColor::Cyan}});
    size_t Expected = 0;
    for (const FAttempt& Attempt : Attempts)
    {
        // The comparison adds 1 for an attempt of another type and 0 for one of the missing type.
        Expected += Attempt.Type != ATestSpawnerMissingAType::MissingType;
    }
    // Without this check, a seed that never draws type 2 would leave the missing entry untested.
    ASSERT_LT(Expected, Attempts.size()) << "the seed must draw the missing type";
    EXPECT_EQ(SpawnedAsteroids(Machine, *Spawner).size(), Expected);
}
