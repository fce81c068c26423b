#pragma once
// USphereComponent: a sphere collision body.

#include "World/PrimitiveComponent.h"

class USphereComponent : public UPrimitiveComponent
{
    KAZ_DECLARE_CLASS(USphereComponent, UPrimitiveComponent)

public:
    // The radius under the component's world scale (its largest axis).
    float GetScaledSphereRadius() const;
    void SetSphereRadius(float Radius);

    FCollisionShape GetCollisionShape() const override { return FCollisionShape::MakeSphere(SphereRadius); }

private:
    float SphereRadius = 32.f;
};
