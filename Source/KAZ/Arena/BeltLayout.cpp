/*
 * Turns a belt description into a series of locations and hands each one to the caller's callback,
 * which does the spawning. Placement draws come from rand, while size and tilt come from the
 * seeded stream, so the two sequences advance independently.
 */
#include "Arena/BeltLayout.h"

#include "Arena/VerticalTurn.h"
#include "Core/CLibraryRand.h"
#include "Core/Rotator.h"
#include "Core/SeededRandom.h"
#include "World/Actor.h"

uint32 FBeltLayout::LayOut(const FVector& Origin, const FPlace& Place) const
{
    FVector Spoke = Origin - Center;
    uint32 Total = 0;
    // Keeps the division below from running with a zero step count.
    if (Steps == 0)
    {
        return Total;
    }
    const FVerticalTurn Turn = FVerticalTurn::FromDegrees(SweepDegrees / static_cast<float>(Steps));
    for (uint32 Step = 0; Step < Steps; ++Step)
    {
        // Turning first puts the first spoke one step past the generator.
        Spoke = Turn.Apply(Spoke);
        Total += PerStep;
        for (uint32 Index = 0; Index < PerStep; ++Index)
        {
            // With JitterXY 300 the draw is 0 to 600, and subtracting 300 gives -300 to 300, both
            // ends included.
            const int32 JitterX = RandWholeNumber(2 * JitterXY + 1) - JitterXY;
            const int32 JitterY = RandWholeNumber(2 * JitterXY + 1) - JitterXY;
            const int32 JitterZValue = RandWholeNumber(2 * JitterZ + 1) - JitterZ;
            // A multiplier of the whole spoke vector, not a length in units: with RadialStep
            // 0.075, index 2 lies at 1.15 times the generator's distance from Center.
            const float Distance = static_cast<float>(Index) * RadialStep + 1.f;
            FVector Location = Center + Spoke * Distance +
                               FVector(static_cast<float>(JitterX), static_cast<float>(JitterY),
                                       static_cast<float>(JitterZValue));
            Location.Z += Index % 2 == 0 ? VerticalOffset : -VerticalOffset;
            Place(Step, Index, Location);
        }
    }
    return Total;
}

void ScaleAndTiltAsteroid(AActor& Asteroid, float TiltSpan)
{
    const float Size = SeededRandom() * 4.f + 1.f;
    Asteroid.SetActorScale3D(FVector(Size, Size, Size));
    const float HalfSpan = TiltSpan * 0.5f;
    // Separate statements fix the draw order, which C++ would leave open among constructor
    // arguments.
    const float Pitch = SeededRandom() * TiltSpan - HalfSpan;
    const float Yaw = SeededRandom() * TiltSpan - HalfSpan;
    const float Roll = SeededRandom() * TiltSpan - HalfSpan;
    Asteroid.SetActorRotation(FRotator(Pitch, Yaw, Roll));
}
