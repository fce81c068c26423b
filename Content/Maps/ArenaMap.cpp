/*
 * Builds the arena in a single pass: starts, generators, pods, then lights, hangar and scenery,
 * all spawned through Place. Positions come from constants and ring arithmetic without randomness,
 * which lets every machine arrive at the same layout. Helpers that configure an actor after
 * spawning it do nothing more when the spawn returns null.
 */
#include "Content/Maps/ArenaMap.h"

#include "Arena/DistributionPod.h"
#include "Arena/Hangar.h"
#include "Arena/LevelElement.h"
#include "Arena/LightProj.h"
#include "Content/Arena/BP_LevelGenerator.h"
#include "Content/Arena/BP_LittleSpawner.h"
#include "Content/Arena/BP_PortionCeinture.h"
#include "Content/Collectibles/Collectible.h"

#include "Core/MathUtility.h"
#include "Framework/PlayerStart.h"
#include "Runtime/MapRegistry.h"
#include "World/StaticMeshComponent.h"
#include "World/World.h"

KAZ_REGISTER_MAP(FArenaMap::Name, &FArenaMap::Build, "ADeathMatch_GameMode")

namespace
{
template <typename T>
T* Place(UWorld& World, const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator)
{
    FActorSpawnParameters Parameters;
    // Keeps a spawn from being refused because the actor overlaps something already placed.
    Parameters.bNoCollisionFail = true;
    return World.SpawnActor<T>(T::StaticClass(), Location, Rotation, Parameters);
}

// Facing the world origin from Location, level.
FRotator FacingCentre(const FVector& Location)
{
    return FRotator(0.f, (-Location).Rotation().Yaw, 0.f);
}

// Angle 0 is on +X and 90 on +Y. Radius is measured in the horizontal plane, so a point with a
// height is farther from the centre: 12000 out and 6000 up is about 13416 away.
FVector OnRing(float Radius, float AngleDegrees, float Height)
{
    const float Angle = FMath::DegreesToRadians(AngleDegrees);
    return FVector(Radius * FMath::Cos(Angle), Radius * FMath::Sin(Angle), Height);
}

void PlaceStart(UWorld& World, const FVector& Location, const FString& Tag)
{
    if (APlayerStart* Start = Place<APlayerStart>(World, Location, FacingCentre(Location)))
    {
        Start->PlayerStartTag = FName(Tag);
    }
}

void PlaceStarts(UWorld& World)
{
    for (int32 Index = 0; Index < FArenaMap::NumFirstSpawnStarts; ++Index)
    {
        // Steps of 360 / 16 = 22.5 degrees: index 4 stands at 90 degrees, about (0, 20000, 0), and
        // is tagged PS_05.
        const FVector Location =
            OnRing(FArenaMap::FirstSpawnRadius, 360.f * Index / FArenaMap::NumFirstSpawnStarts, 0.f);
        PlaceStart(World, Location, FString::Printf("PS_%02d", Index + 1));
    }
    for (int32 Index = 0; Index < FArenaMap::NumRespawnStarts; ++Index)
    {
        const float Height = Index % 2 == 0 ? FArenaMap::RespawnHeight : -FArenaMap::RespawnHeight;
        // Steps of 18 degrees starting at 9: RS_01 is at 9 degrees and height 6000, RS_02 at 27
        // degrees and -6000. The inner pods stand at multiples of 36 degrees, so the offset keeps
        // each start 9 degrees to the side of a pod's direction.
        const FVector Location =
            OnRing(FArenaMap::RespawnRadius, 9.f + 360.f * Index / FArenaMap::NumRespawnStarts, Height);
        PlaceStart(World, Location, FString::Printf("RS_%02d", Index + 1));
    }
}

void PlacePod(UWorld& World, const FArenaMap::FPodPlace& PodPlace)
{
    ADistributionPod* Pod = Place<ADistributionPod>(World, PodPlace.Location);
    if (!Pod)
    {
        return;
    }
    Pod->Type_Collectible = PodPlace.Type;
    // Replicated, so that on a client the map's copy is a proxy of the server's: only the server's copy
    // spawns collectibles, and clients receive them.
    Pod->SetReplicates(true);
    // Takes the pod out of regular replication; a later change to its replicated state needs a
    // dormancy flush to reach clients.
    Pod->NetDormancy = DORM_DormantAll;
    // The pod's body under its marker; the collision mesh is the collectible's own sphere, so only a ship
    // that comes to take the collectible empties the pod.
    Pod->Mesh_Pod->SetStaticMesh("SM_Pod", FCollisionShape::MakeBox(FVector(300.f, 300.f, 150.f)));
    Pod->Mesh_Pod->SetCollisionObjectType(ECC_WorldStatic);
    // With a half height of 150 the body's top is at -600 + 150 = -450, below the collision
    // sphere, which reaches down to -300.
    Pod->Mesh_Pod->SetRelativeLocation(FVector(0.f, 0.f, -600.f));
    Pod->Mesh_Position->SetRelativeLocation(FVector::ZeroVector);
    Pod->Mesh_Collision->SetStaticMesh("SM_PodField", FCollisionShape::MakeSphere(ACollectible::Radius));
    Pod->Mesh_Collision->SetCollisionObjectType(ECC_WorldDynamic);
    // Overlap only: ships fly through the field and are reported instead of being stopped.
    Pod->Mesh_Collision->SetCollisionResponseToAllChannels(ECR_Overlap);
    Pod->Mesh_Collision->SetGenerateOverlapEvents(true);
}

void PlaceScenery(UWorld& World, const FVector& Location, const FVector& HalfSize)
{
    ALevelElement* Element = Place<ALevelElement>(World, Location);
    if (!Element)
    {
        return;
    }
    Element->mesh_root->SetStaticMesh("SM_Station", FCollisionShape::MakeBox(HalfSize));
    Element->mesh_root->SetCollisionObjectType(ECC_WorldStatic);
    Element->mesh_body->SetStaticMesh("SM_StationAntenna", FCollisionShape::MakeBox(HalfSize * 0.25f));
    Element->mesh_body->SetCollisionObjectType(ECC_WorldStatic);
    // The antenna's half height is a quarter of the body's, so it stands exactly on the roof: for
    // HalfSize.Z = 1000 it spans 1000 to 1500.
    Element->mesh_body->SetRelativeLocation(FVector(0.f, 0.f, HalfSize.Z * 1.25f));
}
} // namespace

const TArray<FArenaMap::FPodPlace>& FArenaMap::GetPodPlaces()
{
    // Built on the first call and then shared, so the returned reference stays valid between
    // calls.
    static const TArray<FPodPlace> Places = []
    {
        TArray<FPodPlace> Result;
        // The inner ring: every kind; oxygen three times, each weapon twice at opposite sides.
        const int32 InnerTypes[] = {0, 1, 2, 3, 0, 4, 1, 2, 3, 0};
        // The bound must match the length of InnerTypes. Index 5, the only type 4, lands at 180
        // degrees, about (-8000, 0, 0).
        for (int32 Index = 0; Index < 10; ++Index)
        {
            Result.Add({OnRing(8000.f, 36.f * Index, 0.f), InnerTypes[Index]});
        }
        // Two more oxygen pods, out above and below the belt.
        Result.Add({OnRing(30000.f, 45.f, 12000.f), 0});
        // The previous pod mirrored through the centre: about (-21213, -21213, -12000).
        Result.Add({OnRing(30000.f, 225.f, -12000.f), 0});
        return Result;
    }();
    return Places;
}

void FArenaMap::Build(UWorld& World)
{
    PlaceStarts(World);

    Place<ABP_LevelGenerator>(World, FVector(28000.f, 0.f, 0.f));
    Place<ABP_PortionCeinture>(World, FVector(0.f, 0.f, 15000.f));
    Place<ABP_PortionCeinture>(World, FVector(0.f, 0.f, -15000.f));
    Place<ABP_LittleSpawner>(World, FVector(0.f, 0.f, 32000.f));
    Place<ABP_LittleSpawner>(World, FVector(0.f, 0.f, -32000.f));
    Place<ABP_LittleSpawner>(World, FVector(0.f, 32000.f, 12000.f));
    Place<ABP_LittleSpawner>(World, FVector(-32000.f, 0.f, -12000.f));

    for (const FPodPlace& PodPlace : GetPodPlaces())
    {
        PlacePod(World, PodPlace);
    }

    // Both projectors start out aimed at the centre: pitch -90 looks straight down from above, 90
    // straight up from below.
    Place<ALightProj>(World, FVector(0.f, 0.f, 42000.f), FRotator(-90.f, 0.f, 0.f));
    Place<ALightProj>(World, FVector(0.f, 0.f, -42000.f), FRotator(90.f, 0.f, 0.f));
    Place<AHangar>(World, FVector(-22000.f, 0.f, -9000.f));
    PlaceScenery(World, FVector::ZeroVector, FVector(1200.f));
    PlaceScenery(World, FVector(-25000.f, 8000.f, 20000.f), FVector(2000.f, 1500.f, 1000.f));
    PlaceScenery(World, FVector(24000.f, 12000.f, -20000.f), FVector(1500.f, 2000.f, 1000.f));
}
