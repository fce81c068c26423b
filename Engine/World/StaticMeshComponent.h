#pragma once
// UStaticMeshComponent: a mesh, known here by its name, and the simple collision shape that stands for
// it (none until content gives one: a mesh without collision has no body).

#include "World/PrimitiveComponent.h"

class UStaticMeshComponent : public UPrimitiveComponent
{
    KAZ_DECLARE_CLASS(UStaticMeshComponent, UPrimitiveComponent)

public:
    void SetStaticMesh(FName MeshName, const FCollisionShape& SimpleCollision);
    void SetSimpleCollisionShape(const FCollisionShape& Shape);

    FCollisionShape GetCollisionShape() const override { return SimpleCollision; }

private:
    FName MeshName;
    FCollisionShape SimpleCollision;
};
