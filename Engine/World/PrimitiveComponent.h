#pragma once
// UPrimitiveComponent: a scene component with a collision body: a simple shape (given by the subclass),
// an object type, whether queries see it, whether it generates overlap events, and the hit and
// begin-overlap events. While registered, the body lives in the world's collision scene and follows
// the component. There are no dynamics: SetSimulatePhysics only keeps the flag.

#include "Object/MulticastDelegate.h"
#include "World/Collision/CollisionBodyId.h"
#include "World/Collision/CollisionChannel.h"
#include "World/Collision/CollisionShape.h"
#include "World/HitResult.h"
#include "World/SceneComponent.h"

class UPrimitiveComponent;

// (OtherActor, OtherComp, NormalImpulse, Hit)
using FComponentHitSignature = TMulticastDelegate<AActor*, UPrimitiveComponent*, FVector, const FHitResult&>;
// (OtherActor, OtherComp, OtherBodyIndex, bFromSweep, SweepResult)
using FComponentBeginOverlapSignature =
    TMulticastDelegate<AActor*, UPrimitiveComponent*, int32, bool, const FHitResult&>;

class UPrimitiveComponent : public USceneComponent
{
    KAZ_DECLARE_CLASS(UPrimitiveComponent, USceneComponent)

public:
    UPrimitiveComponent() = default;
    ~UPrimitiveComponent() override;

    // The body's shape before the component's scale; a line (the default) has no body.
    virtual FCollisionShape GetCollisionShape() const { return FCollisionShape(); }

    void SetCollisionEnabled(ECollisionEnabled::Type NewType);
    // Whether traces and overlap tests see the body.
    bool IsQueryCollisionEnabled() const;

    void SetCollisionObjectType(ECollisionChannel Channel);

    void SetCollisionResponseToAllChannels(ECollisionResponse Response) { CollisionResponse = Response; }
    ECollisionResponse GetCollisionResponse() const { return CollisionResponse; }
    // Whether placement tests (spawning, EncroachingBlockingGeometry) count this body.
    bool BlocksPlacement() const { return IsQueryCollisionEnabled() && CollisionResponse == ECR_Block; }

    void SetGenerateOverlapEvents(bool bGenerate);

    void SetSimulatePhysics(bool bSimulate) { bSimulatePhysics = bSimulate; }
    bool IsSimulatingPhysics() const { return bSimulatePhysics; }

    FComponentHitSignature OnComponentHit;
    FComponentBeginOverlapSignature OnComponentBeginOverlap;

    // The body in the world's collision scene; invalid while unregistered or shapeless.
    FCollisionBodyId GetBodyId() const { return BodyId; }

protected:
    void OnRegister() override;
    void OnUnregister() override;
    void OnUpdateTransform() override;
    // Subclasses call this when their shape changes.
    void UpdateCollisionShape();

private:
    void CreateBody();
    void DestroyBody();

    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    ECollisionChannel ObjectType = ECC_WorldDynamic;
    ECollisionResponse CollisionResponse = ECR_Block;
    bool bGenerateOverlapEvents = true;
    bool bSimulatePhysics = false;
    FCollisionBodyId BodyId;
};
