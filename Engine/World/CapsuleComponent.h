#pragma once
// UCapsuleComponent: a capsule collision body along local Z; the half height runs from the centre to
// the tip of a cap.

#include "World/PrimitiveComponent.h"

class UCapsuleComponent : public UPrimitiveComponent
{
    KAZ_DECLARE_CLASS(UCapsuleComponent, UPrimitiveComponent)

public:
    FCollisionShape GetCollisionShape() const override
    {
        return FCollisionShape::MakeCapsule(CapsuleRadius, CapsuleHalfHeight);
    }

private:
    float CapsuleRadius = 22.f;
    float CapsuleHalfHeight = 44.f;
};
