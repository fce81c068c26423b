#pragma once
// FBeltLayout: how the belt generators lay their asteroids out. Spokes turn about the vertical axis
// through Center, Steps of them over SweepDegrees, the first one step past the generator's own position.
// Each spoke carries PerStep places at growing distances (1, 1 + RadialStep, ...), the even ones raised
// and the odd ones lowered by VerticalOffset, each moved by whole-number jitter from rand within
// +-JitterXY across and +-JitterZ up and down.

#include "Core/Vector.h"

#include <functional>

class AActor;

struct FBeltLayout
{
    FVector Center = FVector::ZeroVector;
    float SweepDegrees = 360.f;
    uint32 Steps = 0;
    uint32 PerStep = 0;
    float RadialStep = 0.f;
    float VerticalOffset = 0.f;
    int32 JitterXY = 0;
    int32 JitterZ = 0;

    // Called for each place with its spoke, its index on the spoke and its location.
    using FPlace = std::function<void(uint32 Step, uint32 Index, const FVector& Location)>;

    // Visits every place, spoke by spoke, drawing each place's jitter (X, Y, Z) just before its call, so
    // whatever the call draws comes after. Starts from the generator at Origin; returns the places.
    uint32 LayOut(const FVector& Origin, const FPlace& Place) const;
};

// Gives a spawned asteroid a size in [1, 5) and then a pitch, yaw and roll each within +-TiltSpan / 2,
// drawn in that order from the seeded stream.
void ScaleAndTiltAsteroid(AActor& Asteroid, float TiltSpan);
