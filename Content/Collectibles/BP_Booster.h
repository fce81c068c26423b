#pragma once
// A booster, put out by the pods of type 4: the ship flies faster for a while.

#include "Content/Collectibles/Collectible.h"

class ABP_Booster : public ACollectible
{
    KAZ_DECLARE_CLASS(ABP_Booster, ACollectible)

protected:
    void GiveTo(AKAZ_Original_Controller& Ship, ADefaultPlayerState& Player) override;
};
