#pragma once
// UBoxComponent: a box collision body, given by its half size along each local axis.

#include "World/PrimitiveComponent.h"

class UBoxComponent : public UPrimitiveComponent
{
    KAZ_DECLARE_CLASS(UBoxComponent, UPrimitiveComponent)

public:
    void SetBoxExtent(const FVector& Extent);

    FCollisionShape GetCollisionShape() const override { return FCollisionShape::MakeBox(BoxExtent); }

private:
    FVector BoxExtent = FVector(32.f);
};
