#pragma once
// An oxygen tank, put out by the pods of type 0: it fills the ship's oxygen.

#include "Content/Collectibles/Collectible.h"

class ABP_OxygenTank : public ACollectible
{
    KAZ_DECLARE_CLASS(ABP_OxygenTank, ACollectible)

protected:
    void GiveTo(AKAZ_Original_Controller& Ship, ADefaultPlayerState& Player) override;
};
