/*
 * Stores a mesh's name and shape, the shape before the body update because UpdateCollisionShape
 * reads it back through GetCollisionShape.
 */
#include "World/StaticMeshComponent.h"

KAZ_IMPLEMENT_CLASS(UStaticMeshComponent)

void UStaticMeshComponent::SetStaticMesh(FName InMeshName, const FCollisionShape& Shape)
{
    MeshName = std::move(InMeshName);
    SetSimpleCollisionShape(Shape);
}

void UStaticMeshComponent::SetSimpleCollisionShape(const FCollisionShape& Shape)
{
    SimpleCollision = Shape;
    UpdateCollisionShape();
}
