/*
 * Keeps OnRegister and OnUnregister paired through bRegistered, which is set before the first hook
 * and cleared after the second, so both run with IsRegistered() true.
 */
#include "World/ActorComponent.h"

#include "World/Actor.h"

KAZ_IMPLEMENT_CLASS(UActorComponent)

AActor* UActorComponent::GetOwner() const
{
    return Cast<AActor>(GetOuter());
}

void UActorComponent::RegisterComponent()
{
    if (bRegistered || !GetWorld())
    {
        return;
    }
    bRegistered = true;
    OnRegister();
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered)
    {
        return;
    }
    OnUnregister();
    bRegistered = false;
}
