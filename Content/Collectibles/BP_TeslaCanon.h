#pragma once
// A tesla cannon, put out by the pods of type 3.

#include "Content/Collectibles/Collectible.h"

class ABP_TeslaCanon : public ACollectible
{
    KAZ_DECLARE_CLASS(ABP_TeslaCanon, ACollectible)
};
