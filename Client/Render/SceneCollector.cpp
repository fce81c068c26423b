/*
 * Turns the actors of a world into the list of simple shapes for one frame. Collect empties the
 * list, sets the boundary strength, then walks the actors once and adds shapes according to each
 * one's class, with helpers for collectibles, shots and arena pieces. TrackShots runs last and
 * adds impact flashes, which it finds by comparing the shots now in the world with those noted by
 * the previous call. That memory lives in the collector, so the same one has to be used frame
 * after frame; a change of world resets it.
 */
#include "Client/Render/SceneCollector.h"

#include "Arena/DistributionPod.h"
#include "Arena/Hangar.h"
#include "Arena/LevelElement.h"
#include "Arena/LightProj.h"
#include "Content/Asteroids/Asteroid.h"
#include "Content/Collectibles/BP_Booster.h"
#include "Content/Collectibles/BP_GatlingGun.h"
#include "Content/Collectibles/BP_OxygenTank.h"
#include "Content/Collectibles/BP_PlasmaCanon.h"
#include "Content/Collectibles/BP_TeslaCanon.h"
#include "Content/Projectiles/BP_TeslaProj.h"
#include "Content/Projectiles/WeaponProjectile.h"
#include "Content/Shield/BP_Impact_Porjectile_On_Shield.h"
#include "Content/Ships/KAZ_Original_Controller.h"
#include "Content/Weapons/WeaponStats.h"
#include "Framework/PlayerState.h"
#include "World/SphereComponent.h"
#include "World/StaticMeshComponent.h"
#include "World/World.h"

#include <algorithm>
#include <cmath>

namespace
{
// How long an impact flash lasts. It sets both when a spark is dropped and how fast it fades.
constexpr double SparkSeconds = 0.35;

FMatrix4 Place(const FVector& Location, const FQuat& Rotation, const FVector& Scale)
{
    return FMatrix4::Placement(Location, Rotation, Scale);
}

// For round shapes, where the rotation makes no difference. Size is the radius, as the sphere mesh
// has radius 1.
FMatrix4 Place(const FVector& Location, float Size)
{
    return FMatrix4::Placement(Location, FQuat::Identity, FVector(Size, Size, Size));
}

// A slow turn for what floats in the pods, from the wall clock (drawing only).
FQuat Spin(double Now)
{
    // Turns 60 degrees a second, a full turn every six seconds. The remainder is taken in double,
    // because a large clock value narrowed to float first would make the turn jerky.
    return FQuat(FRotator(20.f, static_cast<float>(std::fmod(Now * 60.0, 360.0)), 0.f));
}

// Shots, their impact flashes and the weapon pickups all take their colour here, so a pickup
// matches what it fires. Type 3 and unknown types share the default.
FColor4 ShotColor(int32 WeaponType)
{
    switch (WeaponType)
    {
    case 0:
        return {1.f, 0.25f, 0.15f, 1.f};
    case 1:
        return {0.75f, 0.35f, 1.f, 1.f};
    case 2:
        return {1.f, 0.85f, 0.3f, 1.f};
    default:
        return {0.45f, 0.85f, 1.f, 1.f};
    }
}

// Rocks differ a little in shade, by where they lie (the same rock the same shade on every machine).
FColor4 RockColor(const FVector& Location)
{
    // Shade runs from 0 to 1, and the small factors make it change slowly over distance, so a
    // drifting rock shifts its shade gradually instead of flickering.
    const float Shade =
        0.5f + 0.5f * std::sin(Location.X * 0.0013f + Location.Y * 0.0021f + Location.Z * 0.0017f);
    return {0.42f + 0.12f * Shade, 0.38f + 0.08f * Shade, 0.34f + 0.04f * Shade, 1.f};
}

// The simple shapes of an arena piece's meshes, in their places; false when it has none.
bool AddMeshShapes(const AActor& Actor, const FColor4& Color, FSceneItems& Items)
{
    bool bAny = false;
    TArray<UStaticMeshComponent*> Meshes;
    Actor.GetComponents(Meshes);
    for (const UStaticMeshComponent* Mesh : Meshes)
    {
        const FCollisionShape Shape = Mesh->GetCollisionShape();
        const FVector Scale = Mesh->GetComponentScale();
        // Only box collision shapes are drawn; other shapes add nothing and do not count towards
        // the result.
        if (Shape.IsBox())
        {
            // The box mesh reaches from -1 to 1, so the half extent serves directly as its scale:
            // a half extent of 50 on a component scaled by 4 gives 200.
            const FVector Extent(Shape.HalfExtent.X * Scale.X, Shape.HalfExtent.Y * Scale.Y,
                                 Shape.HalfExtent.Z * Scale.Z);
            Items.Add(EShading::Lit, EMeshKind::Box,
                      Place(Mesh->GetComponentLocation(), Mesh->GetComponentQuat(), Extent), Color);
            bAny = true;
        }
    }
    return bAny;
}

void AddCollectible(const AActor& Actor, double Now, FSceneItems& Items)
{
    const FVector Location = Actor.GetActorLocation();
    const FQuat Turn = Spin(Now);
    // The look of a collectible that matches none of the classes below: a white sphere of radius
    // 140.
    EMeshKind Kind = EMeshKind::Sphere;
    FColor4 Color;
    FVector Scale(140.f, 140.f, 140.f);
    if (Actor.IsA<ABP_OxygenTank>())
    {
        Kind = EMeshKind::Sphere;
        Color = {0.55f, 0.85f, 1.f, 1.f};
        Scale = FVector(110.f, 110.f, 190.f);
    }
    else if (Actor.IsA<ABP_PlasmaCanon>())
    {
        Kind = EMeshKind::Octahedron;
        Color = ShotColor(1);
        Scale = FVector(170.f, 170.f, 170.f);
    }
    else if (Actor.IsA<ABP_GatlingGun>())
    {
        Kind = EMeshKind::Box;
        Color = ShotColor(2);
        Scale = FVector(200.f, 70.f, 70.f);
    }
    else if (Actor.IsA<ABP_TeslaCanon>())
    {
        Kind = EMeshKind::Octahedron;
        Color = ShotColor(3);
        Scale = FVector(120.f, 120.f, 220.f);
    }
    else if (Actor.IsA<ABP_Booster>())
    {
        Kind = EMeshKind::Cone;
        Color = {0.6f, 1.f, 0.35f, 1.f};
        Scale = FVector(220.f, 120.f, 120.f);
    }
    Items.Add(EShading::Lit, Kind, Place(Location, Turn, Scale), Color);
    FColor4 Halo = Color;
    // The halo keeps the item's colour but is mostly transparent, and its radius of 300 is larger
    // than any of the shapes above.
    Halo.A = 0.18f;
    Items.Add(EShading::Translucent, EMeshKind::Sphere, Place(Location, 300.f), Halo);
}
} // namespace

// Measures from the world's origin, the centre of the boundary sphere. The result is 0.12 far
// inside, climbs towards 0.8 close to the boundary, and is 1 on it or beyond.
float FSceneCollector::GetBoundaryStrength(const FVector& Location)
{
    const float Distance = Location.Size();
    const float ToBoundary = BoundaryRadius - Distance;
    if (ToBoundary <= 0.f)
    {
        return 1.f;
    }
    if (ToBoundary >= BoundaryNearDistance)
    {
        return 0.12f;
    }
    // Only distances strictly between 0 and BoundaryNearDistance get here, so the ratio stays
    // between 0 and 1. Halfway through the zone the result is 0.12 + 0.68 * 0.5 = 0.46.
    return 0.12f + 0.68f * (1.f - ToBoundary / BoundaryNearDistance);
}

void FSceneCollector::AddShot(const AActor& Actor, FSceneItems& Items)
{
    // An unchecked cast: the caller must have made sure that the actor is an AWeaponProjectile, as
    // Collect does.
    const auto& Shot = static_cast<const AWeaponProjectile&>(Actor);
    const int32 Weapon = Shot.GetWeaponType();
    const FVector Location = Shot.GetActorLocation();
    const FQuat Rotation = Shot.GetActorQuat();
    const FColor4 Color = ShotColor(Weapon);
    switch (Weapon)
    {
    case 0:
        // A streak along the direction of flight. The numbers are half sizes, so it is 520 long
        // and 28 thick.
        Items.Add(EShading::Glowing, EMeshKind::Box, Place(Location, Rotation, FVector(260.f, 14.f, 14.f)),
                  Color);
        break;
    case 1:
    {
        Items.Add(EShading::Glowing, EMeshKind::Sphere, Place(Location, 90.f), Color);
        FColor4 Halo = Color;
        Halo.A = 0.3f;
        Items.Add(EShading::Translucent, EMeshKind::Sphere, Place(Location, 220.f), Halo);
        break;
    }
    case 2:
        Items.Add(EShading::Glowing, EMeshKind::Box, Place(Location, Rotation, FVector(140.f, 7.f, 7.f)),
                  Color);
        break;
    case 3:
    {
        // A type 3 shot of another class gives null here and is drawn at full beam length.
        const auto* Tesla = Cast<ABP_TeslaProj>(&Actor);
        const float Length =
            ABaseProjectile::BeamLength * (Tesla ? std::clamp(Tesla->GetBeamRatio(), 0.f, 1.f) : 1.f);
        // Dims with the shot's age, assuming seconds: 0.5 at an age of 0.25, then held at 0.2 from
        // 0.4 on. Only the outer beam fades; the core keeps its colour.
        const float Fade = std::clamp(1.f - Shot.GetAge() * 2.f, 0.2f, 1.f);
        FColor4 Beam = Color;
        Beam.A = 0.85f * Fade;
        // The box mesh is centred, so it moves forward by half the length to make the beam start
        // at the shot's location. A beam of 1000 is centred 500 ahead with a half size of 500.
        const FVector Middle = Location + Rotation.GetForwardVector() * (Length * 0.5f);
        Items.Add(EShading::Translucent, EMeshKind::Box,
                  Place(Middle, Rotation, FVector(Length * 0.5f, 22.f, 22.f)), Beam);
        Items.Add(EShading::Glowing, EMeshKind::Box,
                  Place(Middle, Rotation, FVector(Length * 0.5f, 6.f, 6.f)), Color);
        break;
    }
    default:
        break;
    }
}

// Works in three steps whose order matters: judge the shots noted last time, replace the notes
// with the present shots, then age and draw the sparks.
void FSceneCollector::TrackShots(const UWorld& World, double Now, FSceneItems& Items)
{
    // Shots noted in another world would all look as if they had just vanished, and would flash in
    // the new one. The old pointer is only compared, never followed.
    if (&World != LastWorld)
    {
        Shots.clear();
        Sparks.clear();
        LastWorld = &World;
    }
    const double WorldSeconds = World.GetTimeSecondsPrecise();
    for (const FSeenShot& Seen : Shots)
    {
        const AActor* Shot = Seen.Shot.Get();
        // A shot still alive has nothing to report yet. Type 3 is left out altogether, so a beam
        // leaves no flash when it ends.
        if ((Shot && !Shot->IsActorBeingDestroyed()) || Seen.WeaponType == 3)
        {
            continue;
        }
        // A shot gone before its lifetime was up ended on something; a spent one leaves no flash. Half a
        // game frame of slack for the rounding of the ages.
        const double AgeAtEnd = Seen.Age + (WorldSeconds - Seen.WorldSeconds);
        // Example with a lifetime of 2: a shot last seen at age 1.5 and missing 0.1 later ended at
        // 1.6 at most, below 1.99, so it sparks. One last seen at 1.98 reaches 2.08 and does not,
        // unless it was already marked as impacted.
        if (Seen.bImpacted || AgeAtEnd < GetWeaponStats(Seen.WeaponType).Lifetime - 1.0 / 120.0)
        {
            // The flash appears where the shot was last seen, since the actor itself may be gone.
            // It is timed by Now, while shot ages follow the world's clock.
            Sparks.push_back({Seen.LastLocation, Now, Seen.WeaponType});
        }
    }
    Shots.clear();
    for (const std::unique_ptr<AActor>& Each : World.GetActorList())
    {
        const auto* Shot = Cast<AWeaponProjectile>(Each.get());
        if (Shot && !Shot->IsActorBeingDestroyed())
        {
            // Copies everything the next call needs, because by then the weak pointer may be all
            // that is left of the actor.
            Shots.push_back({TWeakObjectPtr<AActor>(Each.get()), Shot->GetActorLocation(),
                             Shot->GetWeaponType(), Shot->GetAge(), WorldSeconds, Shot->HasImpacted()});
        }
    }
    // Dropping old sparks before drawing keeps Age at 1 or below, so the opacities and the core's
    // size never go negative.
    std::erase_if(Sparks, [Now](const FSpark& Spark) { return Now - Spark.Start > SparkSeconds; });
    for (const FSpark& Spark : Sparks)
    {
        // Nested shells, added over each other: a hot white core that shrinks inside a glow in the shot's
        // colour that swells and fades, brightest in the middle rather than a flat disc.
        const float Age = static_cast<float>((Now - Spark.Start) / SparkSeconds);
        const float Left = 1.f - Age;
        const FColor4 Color = ShotColor(Spark.WeaponType);
        // The core shrinks from radius 40 to 12 in a colour mixed half with white. The two shells
        // after it grow from 50 to 160 and from 80 to 320, and all three fade to nothing together.
        Items.Add(EShading::Translucent, EMeshKind::Sphere, Place(Spark.Location, 12.f + 28.f * Left),
                  {0.5f + 0.5f * Color.R, 0.5f + 0.5f * Color.G, 0.5f + 0.5f * Color.B, 0.9f * Left});
        Items.Add(EShading::Translucent, EMeshKind::Sphere, Place(Spark.Location, 50.f + 110.f * Age),
                  {Color.R, Color.G, Color.B, 0.35f * Left});
        Items.Add(EShading::Translucent, EMeshKind::Sphere, Place(Spark.Location, 80.f + 240.f * Age),
                  {Color.R, Color.G, Color.B, 0.12f * Left});
    }
}

void FSceneCollector::Collect(const UWorld& World, const AActor* HiddenActor, const FVector& ShipLocation,
                              double Now, FSceneItems& Items)
{
    // The list is reused between frames, so without this the last frame's shapes would be drawn
    // again.
    Items.Clear();
    Items.BoundaryStrength = GetBoundaryStrength(ShipLocation);
    for (const std::unique_ptr<AActor>& Each : World.GetActorList())
    {
        const AActor* Actor = Each.get();
        // HiddenActor is left out of the list entirely; null means that nobody is.
        if (!Actor || Actor == HiddenActor || Actor->IsActorBeingDestroyed())
        {
            continue;
        }
        // Hidden actors are skipped, except asteroids while bDrawHiddenRocks is set.
        if (Actor->bHidden && !(bDrawHiddenRocks && Actor->IsA<AAsteroid>()))
        {
            continue;
        }
        if (const auto* Ship = Cast<AKAZ_Original_Controller>(Actor))
        {
            const APlayerState* Player = Ship->GetPlayerState();
            // The painted ship uses the paint set for it and other ships their player's colour. A
            // ship without a player state passes -1, which wraps to the last palette entry.
            const FColor4 Color =
                Ship == PaintedShip ? OwnPaint : GetPlayerColor(Player ? Player->PlayerId : -1);
            // The hull mesh fills the unit box, so scaling by the box extents makes the drawn ship
            // as large as those extents.
            Items.Add(
                EShading::Lit, EMeshKind::Ship,
                Place(Ship->GetActorLocation(), Ship->GetActorQuat(),
                      FVector(AKAZ_Original_Controller::BoxExtentX, AKAZ_Original_Controller::BoxExtentY,
                              AKAZ_Original_Controller::BoxExtentZ)),
                Color);
        }
        else if (const auto* Rock = Cast<AAsteroid>(Actor))
        {
            // A rock without a sphere component is still drawn, with a radius of 100.
            const float Radius = Rock->Sphere ? Rock->Sphere->GetScaledSphereRadius() : 100.f;
            const FVector Location = Rock->GetActorLocation();
            Items.Add(EShading::Lit, EMeshKind::Rock,
                      Place(Location, Rock->GetActorQuat(), FVector(Radius, Radius, Radius)),
                      RockColor(Location));
        }
        else if (Actor->IsA<ACollectible>())
        {
            AddCollectible(*Actor, Now, Items);
        }
        else if (Actor->IsA<AWeaponProjectile>())
        {
            AddShot(*Actor, Items);
        }
        else if (Actor->IsA<ABP_Impact_Porjectile_On_Shield>())
        {
            Items.Add(EShading::Translucent, EMeshKind::Sphere, Place(Actor->GetActorLocation(), 900.f),
                      {0.4f, 0.8f, 1.f, 0.35f});
        }
        else if (Actor->IsA<ADistributionPod>())
        {
            AddMeshShapes(*Actor, {0.45f, 0.5f, 0.6f, 1.f}, Items);
        }
        else if (const auto* Light = Cast<ALightProj>(Actor))
        {
            // The casts give both branches one pointer type, as the conditional operator requires.
            // The lamp's own mesh is preferred to the root component, and the actor's transform is
            // the last resort.
            const USceneComponent* Head = Light->Mesh_Projo
                                              ? static_cast<const USceneComponent*>(Light->Mesh_Projo)
                                              : Light->GetRootComponent();
            const FVector Location = Head ? Head->GetComponentLocation() : Light->GetActorLocation();
            const FQuat Rotation = Head ? Head->GetComponentQuat() : Light->GetActorQuat();
            Items.Add(EShading::Lit, EMeshKind::Box, Place(Location, Rotation, FVector(500.f, 400.f, 400.f)),
                      {0.55f, 0.55f, 0.5f, 1.f});
            // The cone's tip is at its origin, so the beam starts at the middle of the lamp and
            // opens to a radius of 4000 at 16000 ahead. Here X is the full length, not half of it.
            Items.Add(EShading::Translucent, EMeshKind::Cone,
                      Place(Location, Rotation, FVector(16000.f, 4000.f, 4000.f)), {1.f, 0.95f, 0.7f, 0.12f});
        }
        else if (Actor->IsA<AHangar>())
        {
            if (!AddMeshShapes(*Actor, {0.5f, 0.52f, 0.55f, 1.f}, Items))
            {
                Items.Add(
                    EShading::Lit, EMeshKind::Box,
                    Place(Actor->GetActorLocation(), Actor->GetActorQuat(), FVector(2500.f, 1800.f, 700.f)),
                    {0.5f, 0.52f, 0.55f, 1.f});
            }
        }
        else if (Actor->IsA<ALevelElement>())
        {
            AddMeshShapes(*Actor, {0.6f, 0.6f, 0.65f, 1.f}, Items);
        }
    }
    // Runs after the walk, so the sparks join a list already cleared and filled. It scans the
    // actors by itself and so also notes shots that the walk skipped as hidden.
    TrackShots(World, Now, Items);
}
