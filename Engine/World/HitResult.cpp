/*
 * Turns a hit's weak references back into plain pointers for its readers.
 */
#include "World/HitResult.h"

#include "World/Actor.h"
#include "World/PrimitiveComponent.h"

AActor* FHitResult::GetActor() const
{
    return Actor.Get();
}

UPrimitiveComponent* FHitResult::GetComponent() const
{
    return Component.Get();
}
