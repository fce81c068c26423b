#pragma once
// An oxygen tank, put out by the pods of type 0.

#include "Content/Collectibles/Collectible.h"

class ABP_OxygenTank : public ACollectible
{
    KAZ_DECLARE_CLASS(ABP_OxygenTank, ACollectible)
};
