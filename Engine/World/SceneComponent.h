#pragma once
// USceneComponent: a component with a place: a transform relative to its parent (or to the world when
// it has none) and the world transform that follows from it. Children follow their parent.
// Every move here is a teleport: nothing sweeps.

#include "Core/Transform.h"
#include "World/ActorComponent.h"
#include "World/EngineTypes.h"

class USceneComponent : public UActorComponent
{
    KAZ_DECLARE_CLASS(USceneComponent, UActorComponent)

public:
    USceneComponent() = default;
    ~USceneComponent() override;

    // Attachment. KeepRelativeOffset keeps the relative transform as the offset from the new parent.
    // Attaching to itself or to one of its own children is refused (false).
    bool AttachTo(USceneComponent* Parent, FName SocketName = NAME_None,
                  EAttachLocation::Type AttachType = EAttachLocation::KeepRelativeOffset,
                  bool bWeldSimulatedBodies = false);
    void SetupAttachment(USceneComponent* Parent) { AttachTo(Parent); }
    void DetachFromParent(bool bMaintainWorldPosition = false);
    USceneComponent* GetAttachParent() const { return AttachParent; }
    const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }

    // Relative transform.
    const FVector& GetRelativeLocation() const { return RelativeLocation; }
    // The rotation as last set: a rotator as given, or worked out from the quaternion it was set as.
    FRotator GetRelativeRotation() const;
    const FVector& GetRelativeScale3D() const { return RelativeScale3D; }
    void SetRelativeLocation(const FVector& Location);
    void SetRelativeRotation(const FRotator& Rotation);
    void SetRelativeScale3D(const FVector& Scale);
    void SetRelativeLocationAndRotation(const FVector& Location, const FRotator& Rotation);
    void SetRelativeTransform(const FTransform& Transform);
    FTransform GetRelativeTransform() const;

    // World transform.
    const FTransform& GetComponentTransform() const { return ComponentToWorld; }
    FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
    FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
    FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
    FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
    FVector GetForwardVector() const { return GetComponentQuat().GetForwardVector(); }
    FVector GetRightVector() const { return GetComponentQuat().GetRightVector(); }
    FVector GetUpVector() const { return GetComponentQuat().GetUpVector(); }

    void SetWorldLocation(const FVector& Location);
    void SetWorldRotation(const FRotator& Rotation);
    void SetWorldRotation(const FQuat& Rotation);
    void SetWorldLocationAndRotation(const FVector& Location, const FRotator& Rotation);
    void SetWorldLocationAndRotation(const FVector& Location, const FQuat& Rotation);
    void SetWorldScale3D(const FVector& Scale);
    void SetWorldTransform(const FTransform& Transform);
    // The script-facing form of SetWorldRotation; there is no sweep, whatever bSweep says.
    void K2_SetWorldRotation(const FRotator& Rotation, bool bSweep = false);

protected:
    // Called after the world transform changed (for this component or a parent).
    virtual void OnUpdateTransform() {}

private:
    void SetRelativeTransformInternal(const FVector& Location, const FRotator& Rotation,
                                      const FVector& Scale);
    // The world transform is built from a unit quaternion as it is; one far from unit length (or not
    // finite) goes through a rotator, which normalises it.
    void SetRelativeTransformInternal(const FVector& Location, const FQuat& Rotation, const FVector& Scale);
    // Moves or scales, keeping the rotation.
    void SetRelativePlace(const FVector& Location, const FVector& Scale);
    void UpdateComponentToWorld();
    FTransform GetParentTransform() const;

    FVector RelativeLocation = FVector::ZeroVector;
    // The relative rotation is the quaternion. The rotator is kept beside it when the rotation was set as
    // one (a rotator set again is then converted only if it differs), and is only worked out from the
    // quaternion when a rotator is asked for: most moves come as quaternions, and a conversion each way
    // per move would be most of what a move costs.
    FQuat RelativeRotationQuat = FQuat::Identity;
    FRotator RelativeRotation = FRotator::ZeroRotator;
    bool bRelativeRotatorKnown = true;
    FVector RelativeScale3D = FVector::OneVector;
    FTransform ComponentToWorld;
    USceneComponent* AttachParent = nullptr;
    TArray<USceneComponent*> AttachChildren;
};
