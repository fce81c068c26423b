#pragma once
// A booster, put out by the pods of type 4.

#include "Content/Collectibles/Collectible.h"

class ABP_Booster : public ACollectible
{
    KAZ_DECLARE_CLASS(ABP_Booster, ACollectible)
};
