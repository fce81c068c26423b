#pragma once
// A gatling gun, put out by the pods of type 2: the ship fires the gatling until its shots run out.

#include "Content/Collectibles/Collectible.h"

class ABP_GatlingGun : public ACollectible
{
    KAZ_DECLARE_CLASS(ABP_GatlingGun, ACollectible)

protected:
    void GiveTo(AKAZ_Original_Controller& Ship, ADefaultPlayerState& Player) override;
};
