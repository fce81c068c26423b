/*
 * Stores a capsule size whose caps fit: radius 30 with half height 10 becomes 30 and 30.
 */
#include "World/CapsuleComponent.h"

KAZ_IMPLEMENT_CLASS(UCapsuleComponent)

void UCapsuleComponent::SetCapsuleSize(float Radius, float HalfHeight)
{
    CapsuleRadius = Radius;
    CapsuleHalfHeight = FMath::Max(HalfHeight, Radius);
    UpdateCollisionShape();
}
