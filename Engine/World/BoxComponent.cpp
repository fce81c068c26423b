/*
 * Stores a new half size, which GetCollisionShape reads, before updating the shape.
 */
#include "World/BoxComponent.h"

KAZ_IMPLEMENT_CLASS(UBoxComponent)

void UBoxComponent::SetBoxExtent(const FVector& Extent)
{
    BoxExtent = Extent;
    UpdateCollisionShape();
}
