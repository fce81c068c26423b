#pragma once
// ALittleSpawner: sprinkles a few asteroids around one spot. At begin-play on the server it tries 5
// asteroids of random types at random whole-number offsets of up to 5000 units on each axis, each turned
// to an orientation from the seeded stream (reseeded with 0 first, so every spawner's n-th asteroid gets
// the same one). It keeps the engine's placement test: an asteroid type that asks for it is not created
// where its point is blocked. Nothing is kept afterwards.

#include "Object/SubclassOf.h"
#include "World/Actor.h"

#include <array>

class ALittleSpawner : public AActor
{
    KAZ_DECLARE_CLASS(ALittleSpawner, AActor)

public:
    static constexpr int32 NumAttempts = 5;
    // Half the side of the cube the asteroids are scattered in.
    static constexpr int32 Spread = 5000;

    ALittleSpawner();

    void BeginPlay() override;

    const std::array<TSubclassOf<AActor>, 4>& GetAsteroidClasses() const { return m_AsteroidClasses; }

protected:
    std::array<TSubclassOf<AActor>, 4> m_AsteroidClasses;

private:
    void SpawnAsteroids();
};
