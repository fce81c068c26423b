#pragma once
// FCollisionOverlapPair: two bodies that generate overlaps and overlap each other; A has the lower id.

#include "World/Collision/CollisionBodyId.h"

struct FCollisionOverlapPair
{
    FCollisionBodyId A;
    FCollisionBodyId B;
    void* UserDataA = nullptr;
    void* UserDataB = nullptr;

    bool operator==(const FCollisionOverlapPair&) const = default;
};
