#pragma once
// FSceneCollector: reads a world and lists what a frame shows of it (FSceneItems): every ship in its
// player's colour, the asteroids at their replicated sizes, the pods and their collectibles (a shape and
// a colour per kind), the hangar, the level elements, the light projectors and their cones, the shots of
// the four weapons, the shield's flashes and the sparks where shots ended. It only reads the world.
//
// The sparks are the collector's own memory of the shots it saw: a shot that ends before its lifetime
// (it hit something) leaves a short flash where it hit; one that simply runs out fades with no flash.

#include "Client/Render/SceneItems.h"
#include "Core/Vector.h"
#include "Object/WeakObjectPtr.h"

#include <vector>

class AActor;
class UWorld;

class FSceneCollector
{
public:
    // The arena's boundary as drawn (the radius past which a ship counts as out).
    static constexpr float BoundaryRadius = 51660.f;
    // Within this distance of the boundary it shows strongly.
    static constexpr float BoundaryNearDistance = 8000.f;

    // Lists World's visible actors into Items (cleared first). HiddenActor (the ship the camera sits in)
    // is left out; ShipLocation, the ship the boundary is judged from. Now is wall seconds for the sparks.
    void Collect(const UWorld& World, const AActor* HiddenActor, const FVector& ShipLocation, double Now,
                 FSceneItems& Items);

    // How strongly the boundary shows for a ship at Location: faint inside, strong near or outside.
    static float GetBoundaryStrength(const FVector& Location);

    // Whether rocks the machine has hidden are drawn all the same. A machine hides the rocks far from its
    // own player's ship; a camera that is not that ship (watching) shows the whole field.
    void SetDrawHiddenRocks(bool bDraw) { bDrawHiddenRocks = bDraw; }

    // The person's own ship, seen from behind, wears the paint they chose instead of their colour in
    // the match (which everyone else sees). Null for none.
    void SetOwnShipPaint(const AActor* Ship, const FColor4& Paint)
    {
        PaintedShip = Ship;
        OwnPaint = Paint;
    }

private:
    struct FSeenShot
    {
        TWeakObjectPtr<AActor> Shot;
        FVector LastLocation;
        int32 WeaponType = 0;
        // The shot's age and the world's time when it was last seen; whether it had hit by then.
        float Age = 0.f;
        double WorldSeconds = 0.0;
        bool bImpacted = false;
    };
    struct FSpark
    {
        FVector Location;
        double Start = 0.0;
        int32 WeaponType = 0;
    };
    void AddShot(const AActor& Actor, FSceneItems& Items);
    void TrackShots(const UWorld& World, double Now, FSceneItems& Items);

    std::vector<FSeenShot> Shots;
    std::vector<FSpark> Sparks;
    const UWorld* LastWorld = nullptr;
    bool bDrawHiddenRocks = false;
    const AActor* PaintedShip = nullptr;
    FColor4 OwnPaint;
};
