/*
 * Mirrors a component's collision settings into the body it has in the world's collision scene.
 * Registering creates the body from the current fields and unregistering removes it. In between,
 * each setter that the scene cares about stores its field first and then passes it on if BodyId is
 * valid, so a change made without a body is picked up by the next CreateBody.
 */
#include "World/PrimitiveComponent.h"

#include "World/Collision/CollisionScene.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(UPrimitiveComponent)

UPrimitiveComponent::~UPrimitiveComponent()
{
    // Does nothing after OnUnregister, which has already reset BodyId; otherwise it removes a body
    // whose UserData would point at a freed component.
    DestroyBody();
}

bool UPrimitiveComponent::IsQueryCollisionEnabled() const
{
    return CollisionEnabled == ECollisionEnabled::QueryOnly ||
           CollisionEnabled == ECollisionEnabled::QueryAndPhysics;
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
    CollisionEnabled = NewType;
    if (UWorld* World = GetWorld(); World && BodyId.IsValid())
    {
        // The scene learns only the query half of the setting: PhysicsOnly passes false,
        // QueryAndPhysics passes true.
        World->GetCollisionScene().SetBodyQueryEnabled(BodyId, IsQueryCollisionEnabled());
    }
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
    ObjectType = Channel;
    if (UWorld* World = GetWorld(); World && BodyId.IsValid())
    {
        World->GetCollisionScene().SetBodyObjectType(BodyId, Channel);
    }
}

void UPrimitiveComponent::SetGenerateOverlapEvents(bool bGenerate)
{
    bGenerateOverlapEvents = bGenerate;
    if (UWorld* World = GetWorld(); World && BodyId.IsValid())
    {
        World->GetCollisionScene().SetBodyGeneratesOverlaps(BodyId, bGenerate);
    }
}

void UPrimitiveComponent::OnRegister()
{
    Super::OnRegister();
    CreateBody();
}

void UPrimitiveComponent::OnUnregister()
{
    DestroyBody();
    Super::OnUnregister();
}

void UPrimitiveComponent::OnUpdateTransform()
{
    Super::OnUpdateTransform();
    if (UWorld* World = GetWorld(); World && BodyId.IsValid())
    {
        World->GetCollisionScene().SetBodyTransform(BodyId, GetComponentTransform());
    }
}

void UPrimitiveComponent::UpdateCollisionShape()
{
    if (!IsRegistered())
    {
        return;
    }
    UWorld* World = GetWorld();
    const FCollisionShape Shape = GetCollisionShape();
    // Tested left to right, so SetBodyShape is tried only with a world, a live body and a shape
    // that can have one.
    if (!World || Shape.IsLine() || !BodyId.IsValid() ||
        !World->GetCollisionScene().SetBodyShape(BodyId, Shape))
    {
        // A body that appears, disappears or cannot take the new shape is made again.
        DestroyBody();
        CreateBody();
    }
}

void UPrimitiveComponent::CreateBody()
{
    UWorld* World = GetWorld();
    const FCollisionShape Shape = GetCollisionShape();
    // The BodyId test keeps a second call from adding another body and losing the id of the first.
    if (!World || BodyId.IsValid() || Shape.IsLine())
    {
        return;
    }
    FCollisionBodySettings Settings;
    Settings.Shape = Shape;
    Settings.Transform = GetComponentTransform();
    Settings.ObjectType = ObjectType;
    // UWorld casts this pointer back to UPrimitiveComponent when it reads hits and overlap pairs.
    Settings.UserData = this;
    Settings.bQueryEnabled = IsQueryCollisionEnabled();
    Settings.bGenerateOverlaps = bGenerateOverlapEvents;
    // The components of one actor never overlap each other.
    Settings.PairGroup = GetOwner();
    BodyId = World->GetCollisionScene().AddBody(Settings);
}

void UPrimitiveComponent::DestroyBody()
{
    if (!BodyId.IsValid())
    {
        return;
    }
    if (UWorld* World = GetWorld())
    {
        World->GetCollisionScene().RemoveBody(BodyId);
    }
    // Reset even without a world, because a leftover id would stop the next CreateBody.
    BodyId = FCollisionBodyId();
}
