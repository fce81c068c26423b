#pragma once
// A plasma cannon, put out by the pods of type 1: the ship fires plasma until its shots run out.

#include "Content/Collectibles/Collectible.h"

class ABP_PlasmaCanon : public ACollectible
{
    KAZ_DECLARE_CLASS(ABP_PlasmaCanon, ACollectible)

protected:
    void GiveTo(AKAZ_Original_Controller& Ship, ADefaultPlayerState& Player) override;
};
