#pragma once
// ADistributionPod: a station that hands out one kind of collectible (Type_Collectible: 0 oxygen tank,
// 1 plasma cannon, 2 gatling gun, 3 tesla cannon, 4 booster). On the server it puts one out at
// Mesh_Position when play begins; anything that begins to overlap Mesh_Collision empties it, and once
// the kind's delay has passed while empty it puts out another. Taking the collectible is the
// collectible's own business; the pod never removes one. A kind out of range disables the pod for good.

#include "Object/SubclassOf.h"
#include "World/Actor.h"

#include <array>

class UPrimitiveComponent;
class UStaticMeshComponent;
struct FHitResult;

class ADistributionPod : public AActor
{
    KAZ_DECLARE_CLASS(ADistributionPod, AActor)

public:
    static constexpr int32 NumCollectibleTypes = 5;
    // Type_Collectible of a pod whose kind was out of range.
    static constexpr int32 DisabledType = -1;

    ADistributionPod();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    // Bound to Mesh_Collision's begin-overlap: whatever begins to overlap it empties the pod.
    void MyEventBeginOverlap(AActor* P_Avec, UPrimitiveComponent* OtherComp, int32 OtherBodyIndex,
                             bool bFromSweep, const FHitResult& SweepResult);
    // Bound to Mesh_Collision's hit: a hit changes nothing.
    void MyEventOnHit(AActor* P_Avec, UPrimitiveComponent* OtherComp, FVector NomalImpulse,
                      const FHitResult& HitResult);

    int32 Type_Collectible = 0;
    UStaticMeshComponent* Mesh_Root = nullptr;
    UStaticMeshComponent* Mesh_Pod = nullptr;
    UStaticMeshComponent* Mesh_Collision = nullptr;
    UStaticMeshComponent* Mesh_Position = nullptr;

    bool HasCollectible() const { return m_HasCollectible; }
    float GetTimeSinceEmpty() const { return m_TimeSinceEmpty; }
    float GetRespawnDelay() const { return m_RespawnDelay; }
    UClass* GetCollectibleClass() const { return m_CollectibleClass; }

private:
    // Puts a collectible out at Mesh_Position unless the pod is stocked or disabled. The pod counts as
    // stocked afterwards even when the spawn was refused.
    void SpawnCollectible();

    std::array<TSubclassOf<AActor>, NumCollectibleTypes> m_CollectibleClasses;
    TSubclassOf<AActor> m_CollectibleClass;
    bool m_HasCollectible = false;
    float m_TimeSinceEmpty = 0.f;
    float m_RespawnDelay = 0.f;
};
