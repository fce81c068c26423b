#pragma once
// UBoxComponent: a box collision body, given by its half size along each local axis.

#include "World/PrimitiveComponent.h"

class UBoxComponent : public UPrimitiveComponent
{
    KAZ_DECLARE_CLASS(UBoxComponent, UPrimitiveComponent)

public:
    const FVector& GetUnscaledBoxExtent() const { return BoxExtent; }
    FVector GetScaledBoxExtent() const;
    void SetBoxExtent(const FVector& Extent);
    void InitBoxExtent(const FVector& Extent) { SetBoxExtent(Extent); }

    FCollisionShape GetCollisionShape() const override { return FCollisionShape::MakeBox(BoxExtent); }

private:
    FVector BoxExtent = FVector(32.f);
};
