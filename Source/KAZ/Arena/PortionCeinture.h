#pragma once
// APortionCeinture: a belt portion. At begin-play on the server it scatters a quarter ring of 90
// asteroids around a fixed point of the arena: 30 spokes over 90 degrees, starting one step past the
// portion's own position, 3 asteroids per spoke, with wide jitter from rand, any orientation and a
// size from the seeded stream, physics off. It does not reseed the stream: its draws continue wherever
// the stream stands. Nothing is kept afterwards.

#include "Object/SubclassOf.h"
#include "World/Actor.h"

class APortionCeinture : public AActor
{
    KAZ_DECLARE_CLASS(APortionCeinture, AActor)

public:
    // The point the portion's spokes turn around.
    static constexpr FVector Center = FVector(102540.f, -110.f, 0.f);

    APortionCeinture();

    void BeginPlay() override;

    // Lays out Steps spokes over a quarter turn, PerStep asteroids each; RadialStep spaces them along
    // the spoke and VerticalOffset raises the even ones and lowers the odd ones. Reports the attempts.
    void GeneratePortion(uint32 Steps, uint32 PerStep, float RadialStep, float VerticalOffset);

    const TSubclassOf<AActor>& GetAsteroidClass() const { return m_AsteroidClass; }

private:
    TSubclassOf<AActor> m_AsteroidClass;
};
