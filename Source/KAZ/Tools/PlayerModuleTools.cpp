#include "Tools/PlayerModuleTools.h"

#include "Combat/BaseProjectile.h"
#include "GameModes/DefaultPlayerState.h"
#include "Settings/SaveOptionsFile.h"

#include "Core/ConsoleManager.h"
#include "Core/MachineContext.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Framework/PlayerState.h"
#include "World/Collision/CollisionShape.h"
#include "World/World.h"

#include <cstdint>

KAZ_IMPLEMENT_CLASS(UPlayerModuleTools)

namespace
{
// The machine's quality variable, once found: the HUD reads it for every point it projects, and a
// console variable lives as long as its machine.
struct FResolutionQualityLookup
{
    const IConsoleVariable* Variable = nullptr;
};

float ReadResolutionQuality()
{
    FResolutionQualityLookup& Lookup = FMachineContext::Current().GetLocal<FResolutionQualityLookup>();
    if (!Lookup.Variable)
    {
        Lookup.Variable = IConsoleManager::Get().FindConsoleVariable("sg.ResolutionQuality");
    }
    return Lookup.Variable ? Lookup.Variable->GetFloat() : 100.f;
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

// The aim test of one owner ship seen through one local controller.
class FAimTest
{
public:
    FAimTest(const AActor& InOwnerShip, APlayerController& InController, const ProjectionData& InProjection)
        : Controller(InController), Projection(InProjection), OwnerLocation(InOwnerShip.GetActorLocation()),
          LineOfSightParams(FName("PlayerModuleTools_LineOfSight"), false, &InOwnerShip),
          AllButPawns(FCollisionObjectQueryParams::AllButPawns)
    {
        int32 Width = 0;
        int32 Height = 0;
        Controller.GetViewportSize(Width, Height);
        ScreenCentre = FVector2D(static_cast<float>(Width) * 0.5f, static_cast<float>(Height) * 0.5f);
    }

    // Steps 1 to 3, the cheap ones: a live enemy whose ship's box touches the crosshair, in range.
    // OutDistanceSquared is the candidate's squared distance when they pass.
    bool PassesCheapSteps(const ADefaultPlayerState& Candidate, int32 OwnerId,
                          float& OutDistanceSquared) const
    {
        if (Candidate.PlayerId == OwnerId || Candidate.m_IsDead || Candidate.m_IsSpectate)
        {
            return false;
        }
        if (!UPlayerModuleTools::PointsAreOnTheScreenCircle(
                &Controller, UPlayerModuleTools::GetMeshBoundingBox(Candidate.m_MeshBounds), ScreenCentre,
                UPlayerModuleTools::CrosshairRadius, Projection))
        {
            return false;
        }
        OutDistanceSquared = FVector::DistSquared(Candidate.m_Position, OwnerLocation);
        return OutDistanceSquared <= UPlayerModuleTools::TargetingRangeSquared;
    }

    // Step 4: nothing but pawns between the owner's ship and the candidate's.
    bool HasLineOfSight(const UWorld& World, const ADefaultPlayerState& Candidate) const
    {
        FHitResult Hit;
        return !World.LineTraceSingle(Hit, OwnerLocation, Candidate.m_Position, LineOfSightParams,
                                      AllButPawns);
    }

    const FVector& GetOwnerLocation() const { return OwnerLocation; }

private:
    APlayerController& Controller;
    const ProjectionData& Projection;
    FVector OwnerLocation;
    FVector2D ScreenCentre;
    FCollisionQueryParams LineOfSightParams;
    FCollisionObjectQueryParams AllButPawns;
};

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
    if (USaveOptionsFile::GetCachedOptions().m_fullscreen)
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

bool UPlayerModuleTools::PointsAreOnTheScreenCircle(APlayerController* _PlayerController,
                                                    const TArray<FVector>& _PointsArray,
                                                    const FVector2D& _Origin, float _Radius,
                                                    const ProjectionData& _ProjectionData)
{
    if (!_PlayerController || _PointsArray.IsEmpty())
    {
        return false;
    }
    const float RadiusSquared = _Radius * _Radius;
    TArray<FVector2D> Projected;
    Projected.Reserve(_PointsArray.Num());
    // The camera does not move while the points are projected: take it once.
    const FScreenProjection Camera = _PlayerController->GetScreenProjection();
    for (const FVector& Point : _PointsArray)
    {
        FVector2D OnScreen;
        if (!Camera.Project(Point, OnScreen))
        {
            // Only the points before this one count for the rectangle.
            break;
        }
        const FVector2D Scaled = FixProjectedPointWithScale(OnScreen, _ProjectionData);
        if (RadiusSquared > FVector2D::DistSquared(_Origin, Scaled))
        {
            return true;
        }
        Projected.Add(Scaled);
    }
    if (Projected.IsEmpty())
    {
        return false;
    }
    FVector2D Min = Projected[0];
    FVector2D Max = Projected[0];
    for (const FVector2D& Point : Projected)
    {
        Min = FVector2D(FMath::Min(Min.X, Point.X), FMath::Min(Min.Y, Point.Y));
        Max = FVector2D(FMath::Max(Max.X, Point.X), FMath::Max(Max.Y, Point.Y));
    }
    // Half-open: the minimum edges belong to the rectangle, the maximum edges do not.
    return Min.X <= _Origin.X && _Origin.X < Max.X && Min.Y <= _Origin.Y && _Origin.Y < Max.Y;
}

int32 UPlayerModuleTools::GetPlasmaTargetId(int32 _OwnerId, TArray<ADefaultPlayerState*> _PlayerStates,
                                            AActor* _OwnerActor, APlayerController* _LocalController,
                                            const ProjectionData& _ProjectionData)
{
    const UWorld* World = _OwnerActor ? _OwnerActor->GetWorld() : nullptr;
    if (!_LocalController || !World)
    {
        return -1;
    }
    const FAimTest Aim(*_OwnerActor, *_LocalController, _ProjectionData);
    int32 Best = -1;
    float BestDistanceSquared = 0.f;
    for (const ADefaultPlayerState* Candidate : _PlayerStates)
    {
        float DistanceSquared = 0.f;
        if (!Candidate || !Aim.PassesCheapSteps(*Candidate, _OwnerId, DistanceSquared))
        {
            continue;
        }
        // Only a candidate nearer than the best so far is worth a trace; ties keep the earlier one.
        if (Best != -1 && !(DistanceSquared < BestDistanceSquared))
        {
            continue;
        }
        if (Aim.HasLineOfSight(*World, *Candidate))
        {
            Best = Candidate->PlayerId;
            BestDistanceSquared = DistanceSquared;
        }
    }
    return Best;
}

TArray<PlayerInfoForHUD> UPlayerModuleTools::GetPlayerInfosForHUD(AActor* _OwnerActor,
                                                                  APlayerController* _LocalController,
                                                                  const ProjectionData& _ProjectionData)
{
    TArray<PlayerInfoForHUD> Infos;
    const UWorld* World = _OwnerActor ? _OwnerActor->GetWorld() : nullptr;
    const APawn* OwnerPawn = Cast<APawn>(_OwnerActor);
    const APlayerState* OwnerState = OwnerPawn ? OwnerPawn->GetPlayerState() : nullptr;
    if (!_LocalController || !World || !OwnerState)
    {
        return Infos;
    }
    const FAimTest Aim(*_OwnerActor, *_LocalController, _ProjectionData);
    for (FConstPawnIterator It = World->GetPawnIterator(); It; ++It)
    {
        const APawn* Pawn = LivePawn(*It);
        const auto* Candidate = Pawn ? Cast<ADefaultPlayerState>(Pawn->GetPlayerState()) : nullptr;
        float Unused = 0.f;
        if (!Candidate || !Aim.PassesCheapSteps(*Candidate, OwnerState->PlayerId, Unused) ||
            !Aim.HasLineOfSight(*World, *Candidate))
        {
            continue;
        }
        // Range and sight used the published position; the record shows the pawn where it is.
        PlayerInfoForHUD& Info = Infos.emplace_back();
        Info.PlayerName = Candidate->PlayerName;
        Info.PlayerId = Candidate->PlayerId;
        Info.Location = Pawn->GetActorLocation();
        Info.DistanceSquared = FVector::DistSquared(Info.Location, Aim.GetOwnerLocation());
        FVector2D OnScreen;
        if (_LocalController->ProjectWorldLocationToScreen(Info.Location, OnScreen))
        {
            Info.LocationProjected = FixProjectedPointWithScale(OnScreen, _ProjectionData);
        }
    }
    return Infos;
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
