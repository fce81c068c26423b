/*
 * Places the muzzle from the firing transform alone, then sweeps the world for an aim point and
 * turns the shot from the muzzle towards it, so shots from different offsets converge on the same
 * point.
 */
#include "Combat/LaserAim.h"

#include "Framework/Pawn.h"
#include "Framework/PlayerState.h"
#include "World/Collision/CollisionShape.h"
#include "World/World.h"

namespace
{
// The aim ray passes over the shooter's own ship and over pawns that carry no player.
bool IsSkippedAimHit(const FHitResult& Hit, int32 OwnerId)
{
    const APawn* Pawn = Cast<APawn>(Hit.GetActor());
    if (!Pawn)
    {
        return false;
    }
    const APlayerState* State = Pawn->GetPlayerState();
    return !State || State->PlayerId == OwnerId;
}
} // namespace

FTransform FLaserAim::GetMuzzleTransform(float Offset, const FTransform& SpawnTransform, UWorld* World,
                                         int32 OwnerId)
{
    const FQuat Rotation = SpawnTransform.GetRotation();
    const FVector Origin = SpawnTransform.GetLocation();
    const FVector Muzzle = Origin + Rotation.GetRightVector() * Offset;

    const FVector AimStart = Origin + Rotation.GetUpVector() * AimHeight;
    // Stays the target when nothing stops the ray: with an identity transform and Offset 100, the
    // muzzle is (0, 100, 0) and this point (50000, 0, 200), so the shot turns slightly left and
    // up.
    FVector AimPoint = AimStart + Rotation.GetForwardVector() * AimLength;

    if (World)
    {
        TArray<FHitResult> Hits;
        World->SweepMultiByObjectType(Hits, AimStart, AimPoint, FQuat::Identity,
                                      FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects),
                                      FCollisionShape());
        // Takes the first hit not skipped, so the aim relies on hits being ordered nearest first.
        for (const FHitResult& Hit : Hits)
        {
            if (!IsSkippedAimHit(Hit, OwnerId))
            {
                AimPoint = Hit.Location;
                break;
            }
        }
    }

    // A zero direction gives the zero rotation.
    const FRotator Aim = (AimPoint - Muzzle).Rotation();
    return FTransform(Aim.Quaternion(), Muzzle, FVector(1.f, 1.f, 1.f));
}
