/*
 * Keeps a component's place as a relative location, rotation and scale, and derives
 * ComponentToWorld from them and the parent. The setters, world ones included, turn their input
 * into relative values, store them and end in UpdateComponentToWorld, which recomputes this
 * component, calls OnUpdateTransform and then descends to the children. ComponentToWorld is
 * therefore a cached result and is assigned nowhere else. AttachParent and AttachChildren mirror
 * each other as plain pointers, so attaching, detaching and destroying must change both sides
 * together.
 */
#include "World/SceneComponent.h"

#include <cmath>

KAZ_IMPLEMENT_CLASS(USceneComponent)

USceneComponent::~USceneComponent()
{
    DetachFromParent();
    for (USceneComponent* Child : AttachChildren)
    {
        // The children are not owned, so only their back pointer is cleared. Their relative values
        // and ComponentToWorld stay as they are until their next update.
        Child->AttachParent = nullptr;
    }
}

bool USceneComponent::AttachTo(USceneComponent* Parent, FName SocketName, EAttachLocation::Type AttachType,
                               bool bWeldSimulatedBodies)
{
    (void)SocketName;
    (void)bWeldSimulatedBodies;
    if (!Parent)
    {
        return false;
    }
    // Starts at Parent itself, so one walk catches both self-attachment and attachment below a
    // descendant. A loop in the tree would make UpdateComponentToWorld recurse without end.
    for (const USceneComponent* Ancestor = Parent; Ancestor; Ancestor = Ancestor->AttachParent)
    {
        if (Ancestor == this)
        {
            return false;
        }
    }
    // Taken before detaching, which recomputes ComponentToWorld without the old parent: with an
    // unrotated, unscaled parent at X 100 and an offset of 10, it would drop from 110 to 10.
    const FTransform OldWorld = ComponentToWorld;
    DetachFromParent();
    AttachParent = Parent;
    Parent->AttachChildren.Add(this);
    switch (AttachType)
    {
    case EAttachLocation::KeepRelativeOffset:
        UpdateComponentToWorld();
        break;
    case EAttachLocation::KeepWorldPosition:
        SetWorldTransform(OldWorld);
        break;
    case EAttachLocation::SnapToTarget:
        SetRelativeTransformInternal(FVector::ZeroVector, FRotator::ZeroRotator, FVector::OneVector);
        break;
    }
    return true;
}

void USceneComponent::DetachFromParent(bool bMaintainWorldPosition)
{
    if (!AttachParent)
    {
        return;
    }
    const FTransform OldWorld = ComponentToWorld;
    AttachParent->AttachChildren.Remove(this);
    // Cleared before SetWorldTransform, which then stores the old world values directly as the
    // relative ones.
    AttachParent = nullptr;
    if (bMaintainWorldPosition)
    {
        SetWorldTransform(OldWorld);
    }
    else
    {
        UpdateComponentToWorld();
    }
}

void USceneComponent::SetRelativeLocation(const FVector& Location)
{
    SetRelativePlace(Location, RelativeScale3D);
}

void USceneComponent::SetRelativeRotation(const FRotator& Rotation)
{
    SetRelativeTransformInternal(RelativeLocation, Rotation, RelativeScale3D);
}

void USceneComponent::SetRelativeScale3D(const FVector& Scale)
{
    SetRelativePlace(RelativeLocation, Scale);
}

void USceneComponent::SetRelativeLocationAndRotation(const FVector& Location, const FRotator& Rotation)
{
    SetRelativeTransformInternal(Location, Rotation, RelativeScale3D);
}

void USceneComponent::SetRelativeTransform(const FTransform& Transform)
{
    SetRelativeTransformInternal(Transform.GetLocation(), Transform.Rotator(), Transform.GetScale3D());
}

FRotator USceneComponent::GetRelativeRotation() const
{
    return bRelativeRotatorKnown ? RelativeRotation : RelativeRotationQuat.Rotator();
}

FTransform USceneComponent::GetRelativeTransform() const
{
    return FTransform(RelativeRotationQuat, RelativeLocation, RelativeScale3D);
}

FTransform USceneComponent::GetParentTransform() const
{
    return AttachParent ? AttachParent->ComponentToWorld : FTransform::Identity;
}

void USceneComponent::SetWorldLocation(const FVector& Location)
{
    const FVector Relative =
        AttachParent ? GetParentTransform().InverseTransformPosition(Location) : Location;
    SetRelativePlace(Relative, RelativeScale3D);
}

void USceneComponent::SetWorldRotation(const FRotator& Rotation)
{
    if (!AttachParent)
    {
        SetRelativeTransformInternal(RelativeLocation, Rotation, RelativeScale3D);
        return;
    }
    SetWorldRotation(Rotation.Quaternion());
}

void USceneComponent::SetWorldRotation(const FQuat& Rotation)
{
    // World rotation is parent times relative, so the parent's inverse goes on the left; swapping
    // the factors generally gives a different rotation.
    const FQuat Relative = AttachParent ? GetParentTransform().GetRotation().Inverse() * Rotation : Rotation;
    SetRelativeTransformInternal(RelativeLocation, Relative, RelativeScale3D);
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& Location, const FRotator& Rotation)
{
    if (AttachParent)
    {
        SetWorldLocationAndRotation(Location, Rotation.Quaternion());
        return;
    }
    // Without a parent the world rotation is the relative one: no conversion back from a quaternion.
    SetRelativeTransformInternal(Location, Rotation, RelativeScale3D);
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& Location, const FQuat& Rotation)
{
    const FTransform Parent = GetParentTransform();
    const FVector RelativeLocationNew = AttachParent ? Parent.InverseTransformPosition(Location) : Location;
    const FQuat RelativeQuat = AttachParent ? Parent.GetRotation().Inverse() * Rotation : Rotation;
    SetRelativeTransformInternal(RelativeLocationNew, RelativeQuat, RelativeScale3D);
}

void USceneComponent::SetWorldScale3D(const FVector& Scale)
{
    FVector Relative = Scale;
    if (AttachParent)
    {
        const FVector ParentScale = GetParentTransform().GetScale3D();
        // A parent axis scaled to 0 cannot be divided out, so the wanted value is stored as it is.
        // Otherwise a world scale of 3 under a parent scale of 2 becomes 1.5.
        Relative.X = ParentScale.X != 0.f ? Scale.X / ParentScale.X : Scale.X;
        Relative.Y = ParentScale.Y != 0.f ? Scale.Y / ParentScale.Y : Scale.Y;
        Relative.Z = ParentScale.Z != 0.f ? Scale.Z / ParentScale.Z : Scale.Z;
    }
    SetRelativePlace(RelativeLocation, Relative);
}

void USceneComponent::SetWorldTransform(const FTransform& Transform)
{
    if (!AttachParent)
    {
        SetRelativeTransform(Transform);
        return;
    }
    // Under a parent this takes two updates, so OnUpdateTransform runs twice for one call.
    SetWorldLocationAndRotation(Transform.GetLocation(), Transform.GetRotation());
    SetWorldScale3D(Transform.GetScale3D());
}

void USceneComponent::K2_SetWorldRotation(const FRotator& Rotation, bool bSweep)
{
    (void)bSweep;
    SetWorldRotation(Rotation);
}

void USceneComponent::SetRelativeTransformInternal(const FVector& Location, const FRotator& Rotation,
                                                   const FVector& Scale)
{
    // The rotator must be current before the comparison below. Setting back the rotator just read
    // then leaves the quaternion untouched, so repeated reading and writing does not drift.
    if (!bRelativeRotatorKnown)
    {
        RelativeRotation = RelativeRotationQuat.Rotator();
        bRelativeRotatorKnown = true;
    }
    if (!(Rotation == RelativeRotation))
    {
        RelativeRotationQuat = Rotation.Quaternion();
    }
    RelativeRotation = Rotation;
    RelativeLocation = Location;
    RelativeScale3D = Scale;
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeTransformInternal(const FVector& Location, const FQuat& Rotation,
                                                   const FVector& Scale)
{
    // The tolerance is on the squared length: a length of 1.00004 gives about 1.00008 and is kept,
    // 1.0001 gives about 1.0002 and is not. A NaN fails the comparison too and takes the rotator
    // path.
    if (std::abs(Rotation.SizeSquared() - 1.f) < 1.e-4f)
    {
        RelativeRotationQuat = Rotation;
        bRelativeRotatorKnown = false;
        RelativeLocation = Location;
        RelativeScale3D = Scale;
        UpdateComponentToWorld();
        return;
    }
    SetRelativeTransformInternal(Location, Rotation.Rotator(), Scale);
}

void USceneComponent::SetRelativePlace(const FVector& Location, const FVector& Scale)
{
    RelativeLocation = Location;
    RelativeScale3D = Scale;
    UpdateComponentToWorld();
}

void USceneComponent::UpdateComponentToWorld()
{
    ComponentToWorld =
        AttachParent ? GetRelativeTransform() * AttachParent->ComponentToWorld : GetRelativeTransform();
    // Runs before the children are updated, so an override sees this component's new place but its
    // children's old one.
    OnUpdateTransform();
    for (USceneComponent* Child : AttachChildren)
    {
        Child->UpdateComponentToWorld();
    }
}
