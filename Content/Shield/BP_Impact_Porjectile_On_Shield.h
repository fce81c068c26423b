#pragma once
// The mark a shot leaves where it passes through the arena's boundary shield. It is spawned at the
// world origin turned towards the point of passage, so its mark, a child placed at the shield's radius
// along its X axis, lands on the shield there. Each machine spawns its own; the mark fades after a while.

#include "World/Actor.h"

class USceneComponent;

class ABP_Impact_Porjectile_On_Shield : public AActor
{
    KAZ_DECLARE_CLASS(ABP_Impact_Porjectile_On_Shield, AActor)

public:
    ABP_Impact_Porjectile_On_Shield();

    void Tick(float DeltaSeconds) override;

    static constexpr float ShieldRadius = 50000.f;
    static constexpr float MarkSeconds = 2.f;

    USceneComponent* Origin = nullptr;
    USceneComponent* Mark = nullptr;

private:
    float Age = 0.f;
};
