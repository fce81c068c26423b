#pragma once
// UPlayerModuleTools: the functions the HUD, the ships' weapons and the projectiles call to place
// markers on screen, list the players under the crosshair, pick the plasma weapon's target and aim
// every shot. Stateless: every function is static.
//
// The aim test of a candidate ship, cheapest steps first: not the owner, not dead, not spectating;
// its mesh box touches the crosshair circle (radius 100 around the screen centre); within 40,000
// units; nothing but pawns between the owner's ship and it (the line trace, run last).

#include "Combat/LaserAim.h"
#include "GameModes/AABBData.h"
#include "Tools/PlayerInfoForHUD.h"
#include "Tools/ProjectionData.h"

#include "Core/Array.h"
#include "Core/Transform.h"
#include "Core/Vector2D.h"
#include "Object/BlueprintFunctionLibrary.h"

class AActor;
class ABaseProjectile;
class ADefaultPlayerState;
class APawn;
class APlayerController;
class UWorld;

class UPlayerModuleTools : public UBlueprintFunctionLibrary
{
    KAZ_DECLARE_CLASS(UPlayerModuleTools, UBlueprintFunctionLibrary)

public:
    // Screen projection.

    // A point the camera projected, in HUD coordinates: scaled by 1 above resolution quality 50 (2 at
    // or below), plus, in full screen, the ratio of the viewport's squared diagonal to the
    // resolution's, less 1 (never negative).
    static FVector2D FixProjectedPointWithScale(const FVector2D& _ProjectedPoint,
                                                const ProjectionData& _ProjectionData);
    // A viewport position on a canvas of another size.
    static FVector2D FixeWidgetPosition(const FVector2D& _DesiredPosition, const FVector2D& _ViewportSize,
                                        const FVector2D& _CanvasSize);
    // The eight corners of the box, in a fixed order (+X corners first).
    static TArray<FVector> GetMeshBoundingBox(const AABBData& _Bounds);
    // Whether the points, seen through the controller's camera, touch the circle: one of them strictly
    // inside it, or its centre inside the half-open rectangle they span. A point that cannot be
    // projected ends the walk; only the points before it count.
    static bool PointsAreOnTheScreenCircle(APlayerController* _PlayerController,
                                           const TArray<FVector>& _PointsArray, const FVector2D& _Origin,
                                           float _Radius, const ProjectionData& _ProjectionData);

    // Targeting.

    // The nearest candidate that passes the aim test, -1 for none. A candidate farther than the best
    // so far is never traced.
    static int32 GetPlasmaTargetId(int32 _OwnerId, TArray<ADefaultPlayerState*> _PlayerStates,
                                   AActor* _OwnerActor, APlayerController* _LocalController,
                                   const ProjectionData& _ProjectionData);
    // A record per pawn of the world that passes the aim test, in the world's pawn order.
    static TArray<PlayerInfoForHUD> GetPlayerInfosForHUD(AActor* _OwnerActor,
                                                         APlayerController* _LocalController,
                                                         const ProjectionData& _ProjectionData);

    // Weapon geometry.

    // The muzzle (_Offset along the firing transform's right axis) turned towards the first thing
    // the aim ray meets, 200 up and 50,000 ahead, never the shooter's own ship nor a pawn without a
    // player; unit scale.
    static FTransform GetLaserTransform(float _Offset, const FTransform& _SpawnTransform, UWorld* _ObjectWord,
                                        int32 _OwnerId);
    // Marks the projectile's passage through the boundary shield (farther than 50,000 from the
    // origin). Always true.
    static bool Generate_Impact_Projectile(ABaseProjectile* _Projectile);
    // The first pawn of _Actor's world whose player carries _Id; nothing without one.
    static APawn* ToolsGetPawnById(AActor* _Actor, int32 _Id);

    // Arithmetic for the scripts; nothing is modified, the integers wrap.
    static int32 IntegerAddEqual(int32 _Value, int32 _Add);
    static int32 IntegerMinusEqual(int32 _Value, int32 _Minus);
    static float FloatAddEqual(float _Value, float _Add);
    static float FloatMinusEqual(float _Value, float _Minus);

    static constexpr float CrosshairRadius = 100.f;
    static constexpr float TargetingRangeSquared = 1600000000.f;
    static constexpr float LaserAimHeight = FLaserAim::AimHeight;
    static constexpr float LaserAimLength = FLaserAim::AimLength;
    static constexpr float ShieldRadiusSquared = 2500000000.f;
};
