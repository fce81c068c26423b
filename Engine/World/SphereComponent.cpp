/*
 * Applies the component's world scale to its sphere and refreshes the body when the radius
 * changes.
 */
#include "World/SphereComponent.h"

KAZ_IMPLEMENT_CLASS(USphereComponent)

float USphereComponent::GetScaledSphereRadius() const
{
    return GetCollisionShape().GetScaled(GetComponentScale()).Radius;
}

void USphereComponent::SetSphereRadius(float Radius)
{
    SphereRadius = Radius;
    UpdateCollisionShape();
}
