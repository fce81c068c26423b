#pragma once
// ALevelGenerator: the arena's asteroid belt. At begin-play on the server it lays out 100 spokes around
// the vertical axis through the belt's centre, each running out through the generator's own position
// and carrying 10 asteroids at growing distances, alternately raised and lowered, with jitter from rand
// and size and tilt from the seeded stream (reseeded with 0 first, so they repeat from match to match).
// Every frame, on every machine, it sweeps 100 of the table's slots and hides and freezes the asteroids
// far from the local player's ship; the whole table is seen every 10 frames.

#include "Object/SubclassOf.h"
#include "World/Actor.h"

#include <array>

class ALevelGenerator : public AActor
{
    KAZ_DECLARE_CLASS(ALevelGenerator, AActor)

public:
    static constexpr uint32 NumRows = 100;
    static constexpr uint32 NumColumns = 10;
    // Slots the culling sweep visits per frame: the whole table every 10 frames.
    static constexpr uint32 SlotsPerFrame = 100;
    // Beyond this squared distance from the player's ship (about 15811 units) an asteroid is culled.
    static constexpr float CullDistanceSquared = 250000000.f;

    ALevelGenerator();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    // Lays out Steps spokes of PerStep asteroids each; RadialStep spaces them along the spoke and
    // VerticalOffset raises the even ones and lowers the odd ones. Reports the number of attempts.
    // Only the first NumRows spokes and NumColumns places per spoke are kept in the table.
    void GenerateField(uint32 Steps, uint32 PerStep, float RadialStep, float VerticalOffset);

    // The asteroid of a table slot; null when the slot is empty or its asteroid is gone.
    AActor* GetAsteroid(uint32 Row, uint32 Column) const { return m_Asteroids[Row][Column].Get(); }
    uint32 GetCullRow() const { return m_CullRow; }
    uint32 GetCullColumn() const { return m_CullColumn; }
    const std::array<TSubclassOf<AActor>, 3>& GetAsteroidClasses() const { return m_AsteroidClasses; }

private:
    std::array<TSubclassOf<AActor>, 3> m_AsteroidClasses;
    FVector m_FieldCenter = FVector::ZeroVector;
    // Weak: the table never keeps an asteroid alive, and a destroyed one reads as an empty slot.
    std::array<std::array<TWeakObjectPtr<AActor>, NumColumns>, NumRows> m_Asteroids;
    uint32 m_CullRow = 0;
    uint32 m_CullColumn = 0;
    // Whether a slot of the table was ever set (only on the server): until then a sweep finds nothing.
    bool m_bTableFilled = false;
};
