#pragma once
// FCollisionBodyId: names a body of a collision scene. Given by the scene when the body is added, never
// reused by that scene, and increasing in the order bodies were added. Zero is no body.

#include "Core/Types.h"

#include <compare>

struct FCollisionBodyId
{
    int32 Value = 0;

    bool IsValid() const { return Value != 0; }
    auto operator<=>(const FCollisionBodyId&) const = default;
};
