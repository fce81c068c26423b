#pragma once
// UCapsuleComponent: a capsule collision body along local Z; the half height runs from the centre to
// the tip of a cap.

#include "World/PrimitiveComponent.h"

class UCapsuleComponent : public UPrimitiveComponent
{
    KAZ_DECLARE_CLASS(UCapsuleComponent, UPrimitiveComponent)

public:
    float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
    float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
    // The half height is raised to the radius when smaller.
    void SetCapsuleSize(float Radius, float HalfHeight);
    void InitCapsuleSize(float Radius, float HalfHeight) { SetCapsuleSize(Radius, HalfHeight); }

    FCollisionShape GetCollisionShape() const override
    {
        return FCollisionShape::MakeCapsule(CapsuleRadius, CapsuleHalfHeight);
    }

private:
    float CapsuleRadius = 22.f;
    float CapsuleHalfHeight = 44.f;
};
