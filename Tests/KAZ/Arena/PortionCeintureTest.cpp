/*
 * Rebuilds the place, size and rotation of each asteroid in a belt portion from the two random
 * streams and compares them one by one. The portion runs first; both streams are then set back to
 * the same starting point, and the test draws from them in the same order as the portion did. One
 * draw more or less, or a swapped pair, would throw off the asteroids that follow.
 * PortionAsteroids supplies the created actors, whose order has to be the spawn order.
 */
#include "KAZ/Arena/ArenaMachine.h"

#include "Arena/PortionCeinture.h"
#include "Arena/VerticalTurn.h"
#include "Core/CLibraryRand.h"
#include "Core/Quat.h"
#include "Core/SeededRandom.h"
#include "World/PrimitiveComponent.h"

#include <optional>

namespace
{
// A portion as the map places it: with a root, so it has a place of its own.
class ATestPlacedPortion : public APortionCeinture
{
    KAZ_DECLARE_CLASS(ATestPlacedPortion, APortionCeinture)

public:
    ATestPlacedPortion() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }
};
KAZ_IMPLEMENT_CLASS(ATestPlacedPortion)

std::vector<AActor*> PortionAsteroids(FArenaMachine& Machine, const APortionCeinture& Portion)
{
    std::vector<AActor*> Found;
    for (AActor* Actor : Machine.ActorsOf<AActor>())
    {
        if (Actor->GetClass() == Portion.GetAsteroidClass().Get())
        {
            Found.push_back(Actor);
        }
    }
    return Found;
}
} // namespace

TEST(PortionCeintureTest, ScattersAQuarterRingFromTheDrawsInOrder)
{
    struct FCase
    {
        const char* Name;
        // Where the portion stands; none for a portion without root, which measures from the origin.
        std::optional<FVector> Placed;
    };
    for (const FCase& Case :
         {FCase{"placed away from the centre", FVector(60000.f, 45000.f, 2000.f)},
          FCase{"placed on the centre", APortionCeinture::Center}, FCase{"without root", std::nullopt}})
    {
        SCOPED_TRACE(Case.Name);
        constexpr uint32 Seed = 4321;
        // Nothing between here and BeginPlay may draw from rand, or the jitter predicted below
        // would no longer match.
        std::srand(Seed);
        FArenaMachine Machine;
        // The rootless portion is given (5, 6, 7), which must have no effect: its spoke is
        // computed below from the zero vector.
        APortionCeinture* Portion = Case.Placed
                                        ? Machine.Place<APortionCeinture>(*Case.Placed, FRotator::ZeroRotator,
                                                                          ATestPlacedPortion::StaticClass())
                                        : Machine.Place<APortionCeinture>(FVector(5.f, 6.f, 7.f));
        // Something else drew from the seeded stream before; the portion goes on from there.
        {
            FMachineScope Scope(Machine.Context());
            SeededRandomInit(77);
            SeededRandom();
        }
        Machine.BeginPlay();

        const std::vector<AActor*> Asteroids = PortionAsteroids(Machine, *Portion);
        // Thirty steps with three asteroids each.
        ASSERT_EQ(Asteroids.size(), 90u);
        Machine.ExpectShown({{"LevelGenerator | Total spawned asteroids = 90", EDebugColor::Red}});

        // Sets both streams back to where they stood before BeginPlay, including the one seeded
        // draw made beforehand.
        std::srand(Seed);
        FMachineScope Scope(Machine.Context());
        SeededRandomInit(77);
        SeededRandom();
        const FVerticalTurn Turn = FVerticalTurn::FromDegrees(3.f);
        FVector Spoke = Case.Placed.value_or(FVector::ZeroVector) - APortionCeinture::Center;
        if (!Case.Placed)
        {
            // The spoke is the zero vector minus Center, so this also pins Center to (102540,
            // -110, 0).
            EXPECT_EQ(Spoke, FVector(-102540.f, 110.f, 0.f));
        }
        for (size_t Index = 0; Index < Asteroids.size(); ++Index)
        {
            SCOPED_TRACE(::testing::Message() << "asteroid " << Index);
            const size_t Place = Index % 3;
            if (Place == 0)
            {
                // The turn comes before the first asteroid of each step, so the first spoke
                // already lies 3 degrees past the portion. Turns are applied one on top of the
                // other.
                Spoke = Turn.Apply(Spoke);
            }
            const float JitterX = float(RandWholeNumber(12001) - 6000);
            const float JitterY = float(RandWholeNumber(12001) - 6000);
            const float JitterZ = float(RandWholeNumber(20001) - 10000);
            // Places 0, 1 and 2 lie at 1, 1.1 and 1.2 times the spoke, raised, lowered and raised
            // by 750. Asteroid 4, for example, is place 1 of the second spoke: 6 degrees on,
            // factor 1.1, lowered by 750. For a portion on the centre the spoke is zero, which
            // leaves only jitter and height.
            const FVector Expected = APortionCeinture::Center + Spoke * (float(Place) * 0.1f + 1.f) +
                                     FVector(JitterX, JitterY, JitterZ + (Place % 2 == 0 ? 750.f : -750.f));
            // Size comes from the seeded stream ahead of the three angles, and a single value
            // scales all axes.
            const float Size = SeededRandom() * 4.f + 1.f;
            const float Pitch = SeededRandom() * 360.f - 180.f;
            const float Yaw = SeededRandom() * 360.f - 180.f;
            const float Roll = SeededRandom() * 360.f - 180.f;

            AActor* Asteroid = Asteroids[Index];
            // Near 100000 neighbouring float values are about 0.008 apart, so exact equality would
            // be too strict.
            EXPECT_TRUE(Asteroid->GetActorLocation().Equals(Expected, 0.02f))
                << Asteroid->GetActorLocation().ToString().ToUtf8() << " vs " << Expected.ToString().ToUtf8();
            EXPECT_EQ(Asteroid->GetActorScale3D(), FVector(Size));
            EXPECT_TRUE(Asteroid->GetActorQuat().Equals(FRotator(Pitch, Yaw, Roll).Quaternion(), 1.e-4f));
            TArray<UPrimitiveComponent*> Primitives;
            Asteroid->GetComponents(Primitives);
            // With no primitives the loop below would check nothing and still pass.
            ASSERT_FALSE(Primitives.IsEmpty());
            for (const UPrimitiveComponent* Primitive : Primitives)
            {
                EXPECT_FALSE(Primitive->IsSimulatingPhysics());
            }
        }
        // Thirty steps of 3 degrees: the last spoke a quarter turn past the portion.
        const FVector Start = Case.Placed.value_or(FVector::ZeroVector) - APortionCeinture::Center;
        // A quarter turn takes (X, Y) to (-Y, X) and leaves Z alone. The tolerance of 1 absorbs
        // the rounding of thirty successive turns.
        EXPECT_TRUE(Spoke.Equals(FVector(-Start.Y, Start.X, Start.Z), 1.f));
    }
}

TEST(PortionCeintureTest, NoStepsSpawnNothingAndReportNone)
{
    FArenaMachine Machine;
    APortionCeinture* Portion = Machine.Place<APortionCeinture>();
    // GeneratePortion is called directly instead of through BeginPlay, so the test has to make the
    // machine's context current itself.
    FMachineScope Scope(Machine.Context());
    Portion->GeneratePortion(0, 3, 0.1f, 750.f);
    EXPECT_TRUE(PortionAsteroids(Machine, *Portion).empty());
    // The total is shown even when it is zero.
    Machine.ExpectShown({{"LevelGenerator | Total spawned asteroids = 0", EDebugColor::Red}});
}
