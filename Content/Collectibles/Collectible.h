#pragma once
// ACollectible: what the distribution pods put out: a replicated actor whose root is a sphere that
// overlaps (it blocks nothing) and reports the bodies that begin to overlap it.

#include "World/Actor.h"

class UPrimitiveComponent;
class USphereComponent;
struct FHitResult;

class ACollectible : public AActor
{
    KAZ_DECLARE_CLASS(ACollectible, AActor)

public:
    ACollectible();

    USphereComponent* Sphere = nullptr;

protected:
    // Called when another actor's body begins to overlap the collectible. Taking it (what it gives the
    // ship that touched it, and its destruction) is each kind's to write here; until then a collectible
    // stays where it was put.
    virtual void OnTouchedBy(AActor* Other, UPrimitiveComponent* OtherComp);

private:
    void HandleBeginOverlap(AActor* OtherActor, UPrimitiveComponent* OtherComp, int32 OtherBodyIndex,
                            bool bFromSweep, const FHitResult& SweepResult);
};
