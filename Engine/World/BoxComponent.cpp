/*
 * Stores the half size before refreshing the collision shape, because GetCollisionShape builds the
 * box from that field.
 */
#include "World/BoxComponent.h"

KAZ_IMPLEMENT_CLASS(UBoxComponent)

FVector UBoxComponent::GetScaledBoxExtent() const
{
    return GetCollisionShape().GetScaled(GetComponentScale()).HalfExtent;
}

void UBoxComponent::SetBoxExtent(const FVector& Extent)
{
    BoxExtent = Extent;
    UpdateCollisionShape();
}
