#pragma once
// A plasma cannon, put out by the pods of type 1.

#include "Content/Collectibles/Collectible.h"

class ABP_PlasmaCanon : public ACollectible
{
    KAZ_DECLARE_CLASS(ABP_PlasmaCanon, ACollectible)
};
