#pragma once
// ACollectible: what the distribution pods put out: a replicated actor whose root is a sphere that
// blocks nothing. On the server, the first living player's ship whose box overlaps the sphere takes it:
// the collectible gives what it holds, then is gone (its destruction reaches every machine).
// Spectators' ships and dead players' ships take nothing.
//
// The sphere generates no overlap events: a pod's collision mesh around it must only ever see the
// ships that come for it, never the collectible it put out itself. The collectible looks for ships
// itself, once a frame.

#include "World/Actor.h"

class ADefaultPlayerState;
class AKAZ_Original_Controller;
class USphereComponent;

class ACollectible : public AActor
{
    KAZ_DECLARE_CLASS(ACollectible, AActor)

public:
    ACollectible();

    void Tick(float DeltaSeconds) override;

    bool IsTaken() const { return bTaken; }
    // Whether the ship's box overlaps the collectible's sphere.
    bool IsTouchedBy(const AKAZ_Original_Controller& Ship) const;

    USphereComponent* Sphere = nullptr;

    static constexpr float Radius = 300.f;

protected:
    // What the kind gives the ship that took it (server).
    virtual void GiveTo(AKAZ_Original_Controller& Ship, ADefaultPlayerState& Player) = 0;

private:
    // The same with the collectible's location and the sphere's radius already read.
    bool IsTouchedBy(const AKAZ_Original_Controller& Ship, const FVector& Location, float SphereRadius) const;
    void TryTake(AKAZ_Original_Controller& Ship);

    bool bTaken = false;
};
