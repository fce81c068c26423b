#pragma once
// FHitResult: what a trace met, as the game reads it.

#include "Core/Vector.h"
#include "Object/WeakObjectPtr.h"

class AActor;
class UPrimitiveComponent;

struct FHitResult
{
    bool bBlockingHit = false;
    // Where the trace met the body (Location and ImpactPoint agree for a line), and the body's normal.
    FVector Location = FVector::ZeroVector;
    FVector ImpactPoint = FVector::ZeroVector;
    FVector Normal = FVector::ZeroVector;
    FVector ImpactNormal = FVector::ZeroVector;
    // From TraceStart to Location, and that as a fraction of the trace's length.
    float Distance = 0.f;
    float Time = 1.f;
    FVector TraceStart = FVector::ZeroVector;
    FVector TraceEnd = FVector::ZeroVector;
    TWeakObjectPtr<AActor> Actor;
    TWeakObjectPtr<UPrimitiveComponent> Component;

    AActor* GetActor() const;
    UPrimitiveComponent* GetComponent() const;
};
