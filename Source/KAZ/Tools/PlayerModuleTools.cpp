#include "Tools/PlayerModuleTools.h"

#include "Combat/BaseProjectile.h"
#include "Combat/LaserAim.h"
#include "GameModes/DefaultPlayerState.h"
#include "Settings/SaveOptionsFile.h"

#include "Core/ConsoleManager.h"
#include "Core/MachineContext.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Framework/PlayerState.h"
#include "Framework/ScreenProjection.h"
#include "World/Collision/CollisionShape.h"
#include "World/World.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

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

// The screen scale factor of FixProjectedPointWithScale, read once: a point becomes P * Base + P * Extra.
// Reading it once for many points gives each point exactly what a call per point gives, since nothing
// changes the quality variable or the options while the points are projected.
struct FScreenScale
{
    float Base = 1.f;
    float Extra = 0.f;

    explicit FScreenScale(const ProjectionData& Projection)
    {
        Base = ReadResolutionQuality() > 50.f ? 1.f : 2.f;
        if (USaveOptionsFile::GetCachedOptions().m_fullscreen)
        {
            // The ratio of the squared diagonals, not of their lengths.
            const float Resolution = Projection.m_Resolution.SizeSquared();
            const float Viewport = Projection.m_ViewportSize.SizeSquared();
            if (Resolution > 0.f && Viewport > 0.f)
            {
                Extra = FMath::Max(Viewport / Resolution - 1.f, 0.f);
            }
        }
    }

    FVector2D Apply(const FVector2D& Point) const
    {
        return FVector2D(Point.X * Base + Point.X * Extra, Point.Y * Base + Point.Y * Extra);
    }
};

// The circle test of PointsAreOnTheScreenCircle through a camera taken once. The rectangle's bounds
// grow point by point, so no list of the projected points is kept.
bool PointsTouchScreenCircle(const FScreenProjection& Camera, const FScreenScale& Scale,
                             const FVector* Points, int32 Count, const FVector2D& Origin, float Radius)
{
    const float RadiusSquared = Radius * Radius;
    FVector2D Min;
    FVector2D Max;
    bool bAnyProjected = false;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FVector2D OnScreen;
        if (!Camera.Project(Points[Index], OnScreen))
        {
            // Only the points before this one count for the rectangle.
            break;
        }
        const FVector2D Scaled = Scale.Apply(OnScreen);
        if (RadiusSquared > FVector2D::DistSquared(Origin, Scaled))
        {
            return true;
        }
        if (!bAnyProjected)
        {
            Min = Scaled;
            Max = Scaled;
            bAnyProjected = true;
        }
        Min = FVector2D(FMath::Min(Min.X, Scaled.X), FMath::Min(Min.Y, Scaled.Y));
        Max = FVector2D(FMath::Max(Max.X, Scaled.X), FMath::Max(Max.Y, Scaled.Y));
    }
    if (!bAnyProjected)
    {
        return false;
    }
    // Half-open: the minimum edges belong to the rectangle, the maximum edges do not.
    return Min.X <= Origin.X && Origin.X < Max.X && Min.Y <= Origin.Y && Origin.Y < Max.Y;
}

float LargestComponent(const FVector& V)
{
    return FMath::Max(std::fabs(V.X), FMath::Max(std::fabs(V.Y), std::fabs(V.Z)));
}

// The eight corners of a box in GetMeshBoundingBox's order.
using FBoxCorners = std::array<FVector, 8>;

FBoxCorners BoxCorners(const AABBData& Bounds)
{
    const FVector& O = Bounds.m_Origin;
    const FVector& E = Bounds.m_BoxExtent;
    return {FVector(O.X + E.X, O.Y + E.Y, O.Z + E.Z), FVector(O.X + E.X, O.Y - E.Y, O.Z - E.Z),
            FVector(O.X + E.X, O.Y - E.Y, O.Z + E.Z), FVector(O.X + E.X, O.Y + E.Y, O.Z - E.Z),
            FVector(O.X - E.X, O.Y + E.Y, O.Z + E.Z), FVector(O.X - E.X, O.Y - E.Y, O.Z + E.Z),
            FVector(O.X - E.X, O.Y + E.Y, O.Z - E.Z), FVector(O.X - E.X, O.Y - E.Y, O.Z - E.Z)};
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

// The aim test of one owner ship seen through one local controller. The camera, the screen scale and
// the screen centre stay as they are for the whole walk over the candidates, so they are taken once.
class FAimTest
{
public:
    FAimTest(const AActor& InOwnerShip, const APlayerController& InController,
             const ProjectionData& InProjection)
        : OwnerShip(InOwnerShip), OwnerLocation(InOwnerShip.GetActorLocation()),
          Camera(InController.GetScreenProjection()), Scale(InProjection)
    {
        int32 Width = 0;
        int32 Height = 0;
        InController.GetViewportSize(Width, Height);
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
        if (SurelyMissesCrosshair(Candidate.m_MeshBounds))
        {
            return false;
        }
        const FBoxCorners Corners = BoxCorners(Candidate.m_MeshBounds);
        if (!PointsTouchScreenCircle(Camera, Scale, Corners.data(), static_cast<int32>(Corners.size()),
                                     ScreenCentre, UPlayerModuleTools::CrosshairRadius))
        {
            return false;
        }
        OutDistanceSquared = FVector::DistSquared(Candidate.m_Position, OwnerLocation);
        return OutDistanceSquared <= UPlayerModuleTools::TargetingRangeSquared;
    }

    // Step 4: nothing but pawns between the owner's ship and the candidate's. The query options are
    // made for the first candidate that gets this far: most never do.
    bool HasLineOfSight(const UWorld& World, const ADefaultPlayerState& Candidate) const
    {
        if (!LineOfSightParams)
        {
            LineOfSightParams.emplace(FName("PlayerModuleTools_LineOfSight"), false, &OwnerShip);
        }
        FHitResult Hit;
        return !World.LineTraceSingle(Hit, OwnerLocation, Candidate.m_Position, *LineOfSightParams,
                                      FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllButPawns));
    }

    const FVector& GetOwnerLocation() const { return OwnerLocation; }

    // Whether the box, wholly ahead of the camera, lies so far to one side of the crosshair that every
    // corner lands beyond the circle on that side: then no corner is inside it, and the rectangle of
    // the corners leaves out its centre. The box is taken as its centre and a reach around it, bounds
    // far wider than any rounding of the corners' own projection; a box this cannot place for sure
    // goes to the corner walk. Most ships on the screen are away from the crosshair: this spares them
    // eight projections.
    bool SurelyMissesCrosshair(const AABBData& Bounds) const
    {
        const FVector Offset = Bounds.m_Origin - Camera.ViewLocation;
        const float Ahead = Offset | Camera.Forward;
        const float Side = Offset | Camera.Right;
        const float Height = Offset | Camera.Up;
        const float Reach =
            Bounds.m_BoxExtent.Size() * 1.001f +
            1.e-4f * (std::fabs(Ahead) + std::fabs(Side) + std::fabs(Height)) +
            1.e-5f * (LargestComponent(Bounds.m_Origin) + LargestComponent(Camera.ViewLocation)) + 1.f;
        const float Nearest = Ahead - Reach;
        const float Farthest = Ahead + Reach;
        const float PixelsPerUnit = Camera.Scale;
        const float Factor = Scale.Base + Scale.Extra;
        if (!(Nearest > 0.f) || !std::isfinite(Farthest) || !(PixelsPerUnit > 0.f) ||
            !std::isfinite(PixelsPerUnit) || !(Factor > 0.f) || !std::isfinite(Factor))
        {
            return false;
        }
        // Over the box, a lateral offset over the depth runs between these bounds.
        const auto RatioRange = [Nearest, Farthest](float Low, float High) {
            return std::pair(FMath::Min(Low / Nearest, Low / Farthest),
                             FMath::Max(High / Nearest, High / Farthest));
        };
        const auto [RightLow, RightHigh] = RatioRange(Side - Reach, Side + Reach);
        const auto [UpLow, UpHigh] = RatioRange(Height - Reach, Height + Reach);
        // The corners' HUD coordinates run between these (Y grows downwards).
        const float LeftMost = Factor * (Camera.HalfWidth + RightLow * PixelsPerUnit);
        const float RightMost = Factor * (Camera.HalfWidth + RightHigh * PixelsPerUnit);
        const float TopMost = Factor * (Camera.HalfHeight - UpHigh * PixelsPerUnit);
        const float BottomMost = Factor * (Camera.HalfHeight - UpLow * PixelsPerUnit);
        const float Radius = UPlayerModuleTools::CrosshairRadius;
        const auto Margin = [](float A, float B) { return 1.f + 1.e-3f * (std::fabs(A) + std::fabs(B)); };
        return LeftMost - Margin(LeftMost, ScreenCentre.X) > ScreenCentre.X + Radius ||
               RightMost + Margin(RightMost, ScreenCentre.X) < ScreenCentre.X - Radius ||
               TopMost - Margin(TopMost, ScreenCentre.Y) > ScreenCentre.Y + Radius ||
               BottomMost + Margin(BottomMost, ScreenCentre.Y) < ScreenCentre.Y - Radius;
    }
    // The camera the candidates were seen through, and the scale of their points.
    const FScreenProjection& GetCamera() const { return Camera; }
    const FScreenScale& GetScale() const { return Scale; }

private:
    const AActor& OwnerShip;
    FVector OwnerLocation;
    FScreenProjection Camera;
    FScreenScale Scale;
    FVector2D ScreenCentre;
    mutable std::optional<FCollisionQueryParams> LineOfSightParams;
};
} // namespace

FVector2D UPlayerModuleTools::FixProjectedPointWithScale(const FVector2D& _ProjectedPoint,
                                                         const ProjectionData& _ProjectionData)
{
    return FScreenScale(_ProjectionData).Apply(_ProjectedPoint);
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
    // The camera does not move while the points are projected: take it once.
    return PointsTouchScreenCircle(_PlayerController->GetScreenProjection(), FScreenScale(_ProjectionData),
                                   _PointsArray.data(), _PointsArray.Num(), _Origin, _Radius);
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
        if (Aim.GetCamera().Project(Info.Location, OnScreen))
        {
            Info.LocationProjected = Aim.GetScale().Apply(OnScreen);
        }
    }
    return Infos;
}

TArray<FVector> UPlayerModuleTools::GetMeshBoundingBox(const AABBData& _Bounds)
{
    const FBoxCorners Corners = BoxCorners(_Bounds);
    return TArray<FVector>(Corners.begin(), Corners.end());
}

FTransform UPlayerModuleTools::GetLaserTransform(float _Offset, const FTransform& _SpawnTransform,
                                                 UWorld* _ObjectWord, int32 _OwnerId)
{
    return FLaserAim::GetMuzzleTransform(_Offset, _SpawnTransform, _ObjectWord, _OwnerId);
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
