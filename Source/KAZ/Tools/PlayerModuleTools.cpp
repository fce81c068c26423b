#include "Tools/PlayerModuleTools.h"

#include "Combat/BaseProjectile.h"
#include "Settings/SaveOptionsFile.h"

#include "Core/ConsoleManager.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerState.h"
#include "World/Collision/CollisionShape.h"
#include "World/World.h"

#include <cstdint>

KAZ_IMPLEMENT_CLASS(UPlayerModuleTools)

namespace
{
float ReadResolutionQuality()
{
    const IConsoleVariable* Quality = IConsoleManager::Get().FindConsoleVariable("sg.ResolutionQuality");
    return Quality ? Quality->GetFloat() : 100.f;
}

// Alive in the world's pawn list: not gone, not going.
APawn* LivePawn(const TWeakObjectPtr<APawn>& Entry)
{
    APawn* Pawn = Entry.Get();
    return Pawn && !Pawn->IsActorBeingDestroyed() ? Pawn : nullptr;
}

APawn* FindPawnById(const UWorld& World, int32 Id)
{
    for (FConstPawnIterator It = World.GetPawnIterator(); It; ++It)
    {
        APawn* Pawn = LivePawn(*It);
        if (!Pawn)
        {
            continue;
        }
        const APlayerState* State = Pawn->GetPlayerState();
        if (State && State->PlayerId == Id)
        {
            return Pawn;
        }
    }
    return nullptr;
}

// A hit the laser's aim ray looks through: the shooter's own ship, or a pawn nobody flies.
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

FVector2D UPlayerModuleTools::FixProjectedPointWithScale(const FVector2D& _ProjectedPoint,
                                                         const ProjectionData& _ProjectionData)
{
    const float Base = ReadResolutionQuality() > 50.f ? 1.f : 2.f;
    float Extra = 0.f;
    if (USaveOptionsFile::ReadOptionFile(false).m_fullscreen)
    {
        // The ratio of the squared diagonals, not of their lengths.
        const float Resolution = _ProjectionData.m_Resolution.SizeSquared();
        const float Viewport = _ProjectionData.m_ViewportSize.SizeSquared();
        if (Resolution > 0.f && Viewport > 0.f)
        {
            Extra = FMath::Max(Viewport / Resolution - 1.f, 0.f);
        }
    }
    return FVector2D(_ProjectedPoint.X * Base + _ProjectedPoint.X * Extra,
                     _ProjectedPoint.Y * Base + _ProjectedPoint.Y * Extra);
}

FVector2D UPlayerModuleTools::FixeWidgetPosition(const FVector2D& _DesiredPosition,
                                                 const FVector2D& _ViewportSize, const FVector2D& _CanvasSize)
{
    return FVector2D(_DesiredPosition.X * (_CanvasSize.X / _ViewportSize.X),
                     _DesiredPosition.Y * (_CanvasSize.Y / _ViewportSize.Y));
}

TArray<FVector> UPlayerModuleTools::GetMeshBoundingBox(const AABBData& _Bounds)
{
    const FVector& O = _Bounds.m_Origin;
    const FVector& E = _Bounds.m_BoxExtent;
    TArray<FVector> Corners;
    Corners.Reserve(8);
    Corners.Add(FVector(O.X + E.X, O.Y + E.Y, O.Z + E.Z));
    Corners.Add(FVector(O.X + E.X, O.Y - E.Y, O.Z - E.Z));
    Corners.Add(FVector(O.X + E.X, O.Y - E.Y, O.Z + E.Z));
    Corners.Add(FVector(O.X + E.X, O.Y + E.Y, O.Z - E.Z));
    Corners.Add(FVector(O.X - E.X, O.Y + E.Y, O.Z + E.Z));
    Corners.Add(FVector(O.X - E.X, O.Y - E.Y, O.Z + E.Z));
    Corners.Add(FVector(O.X - E.X, O.Y + E.Y, O.Z - E.Z));
    Corners.Add(FVector(O.X - E.X, O.Y - E.Y, O.Z - E.Z));
    return Corners;
}

FTransform UPlayerModuleTools::GetLaserTransform(float _Offset, const FTransform& _SpawnTransform,
                                                 UWorld* _ObjectWord, int32 _OwnerId)
{
    const FQuat Rotation = _SpawnTransform.GetRotation();
    const FVector Origin = _SpawnTransform.GetLocation();
    const FVector Muzzle = Origin + Rotation.GetRightVector() * _Offset;

    const FVector AimStart = Origin + Rotation.GetUpVector() * LaserAimHeight;
    FVector AimPoint = AimStart + Rotation.GetForwardVector() * LaserAimLength;

    // Without a world there is nothing to meet: the shot aims at the end of the ray.
    if (_ObjectWord)
    {
        TArray<FHitResult> Hits;
        _ObjectWord->SweepMultiByObjectType(
            Hits, AimStart, AimPoint, FQuat::Identity,
            FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects), FCollisionShape());
        for (const FHitResult& Hit : Hits)
        {
            if (!IsSkippedAimHit(Hit, _OwnerId))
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

bool UPlayerModuleTools::Generate_Impact_Projectile(ABaseProjectile* _Projectile)
{
    if (!_Projectile)
    {
        return true;
    }
    const FVector Location = _Projectile->GetActorLocation();
    if (Location.SizeSquared() > ShieldRadiusSquared)
    {
        _Projectile->Spawn_Impact_On_Shield(Location);
    }
    return true;
}

APawn* UPlayerModuleTools::ToolsGetPawnById(AActor* _Actor, int32 _Id)
{
    const UWorld* World = _Actor ? _Actor->GetWorld() : nullptr;
    return World ? FindPawnById(*World, _Id) : nullptr;
}

int32 UPlayerModuleTools::IntegerAddEqual(int32 _Value, int32 _Add)
{
    return static_cast<int32>(static_cast<uint32_t>(_Value) + static_cast<uint32_t>(_Add));
}

int32 UPlayerModuleTools::IntegerMinusEqual(int32 _Value, int32 _Minus)
{
    return static_cast<int32>(static_cast<uint32_t>(_Value) - static_cast<uint32_t>(_Minus));
}

float UPlayerModuleTools::FloatAddEqual(float _Value, float _Add)
{
    return _Value + _Add;
}

float UPlayerModuleTools::FloatMinusEqual(float _Value, float _Minus)
{
    return _Value - _Minus;
}
