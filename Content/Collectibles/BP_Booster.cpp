/*
 * Gives the ship that takes the collectible a boost through GiveBoost; the player state plays no
 * part.
 */
#include "Content/Collectibles/BP_Booster.h"

#include "Content/Ships/KAZ_Original_Controller.h"

KAZ_IMPLEMENT_CLASS(ABP_Booster)
KAZ_REGISTER_ASSET_PATH(ABP_Booster, "/Game/Props/Blueprints/Collectibles/Booster/BP_Booster.BP_Booster_C")

void ABP_Booster::GiveTo(AKAZ_Original_Controller& Ship, ADefaultPlayerState& Player)
{
    (void)Player;
    Ship.GiveBoost();
}
