#pragma once
// FCollisionQueryParams: options of a world trace: a tag for diagnostics, simple or complex collision
// (there is only simple collision here, so complex traces read it too) and the actors to ignore.

#include "Core/Array.h"
#include "Core/Name.h"
#include "World/Collision/CollisionObjectQueryParams.h"

class AActor;

struct FCollisionQueryParams
{
    FName TraceTag;
    bool bTraceComplex = false;
    TArray<const AActor*> IgnoredActors;

    FCollisionQueryParams() = default;
    explicit FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false,
                                   const AActor* IgnoreActor = nullptr)
        : TraceTag(std::move(InTraceTag)), bTraceComplex(bInTraceComplex)
    {
        AddIgnoredActor(IgnoreActor);
    }

    void AddIgnoredActor(const AActor* Actor)
    {
        if (Actor)
        {
            IgnoredActors.AddUnique(Actor);
        }
    }
    void AddIgnoredActors(const TArray<const AActor*>& Actors)
    {
        for (const AActor* Actor : Actors)
        {
            AddIgnoredActor(Actor);
        }
    }

    static const FCollisionQueryParams DefaultQueryParam;
};

inline const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam{};
