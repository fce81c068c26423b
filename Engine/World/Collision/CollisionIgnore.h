#pragma once
// FCollisionIgnore: the bodies a query skips. Those carrying one of the listed user pointers, and those
// the predicate (when set) answers true for. A query that ignores nothing takes the default.

#include "Core/Array.h"

#include <functional>

struct FCollisionIgnore
{
    TArray<const void*> UserData;
    std::function<bool(const void* UserData)> Predicate;

    bool Ignores(const void* BodyUserData) const
    {
        return UserData.Contains(BodyUserData) || (Predicate && Predicate(BodyUserData));
    }
};
