#pragma once
// A gatling gun, put out by the pods of type 2.

#include "Content/Collectibles/Collectible.h"

class ABP_GatlingGun : public ACollectible
{
    KAZ_DECLARE_CLASS(ABP_GatlingGun, ACollectible)
};
