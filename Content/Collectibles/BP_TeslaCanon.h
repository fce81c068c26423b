#pragma once
// A tesla cannon, put out by the pods of type 3: the ship fires the tesla beam until its shots run out.

#include "Content/Collectibles/Collectible.h"

class ABP_TeslaCanon : public ACollectible
{
    KAZ_DECLARE_CLASS(ABP_TeslaCanon, ACollectible)

protected:
    void GiveTo(AKAZ_Original_Controller& Ship, ADefaultPlayerState& Player) override;
};
