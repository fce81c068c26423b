/*
 * Hands the Tesla weapon type to the ship that takes the collectible, through GiveWeapon; nothing
 * is written to the player state.
 */
#include "Content/Collectibles/BP_TeslaCanon.h"

#include "Content/Ships/KAZ_Original_Controller.h"
#include "Content/Weapons/WeaponStats.h"

KAZ_IMPLEMENT_CLASS(ABP_TeslaCanon)
KAZ_REGISTER_ASSET_PATH(
    ABP_TeslaCanon, "/Game/Props/Blueprints/Collectibles/Weapons/TeslaCanon/BP_TeslaCanon.BP_TeslaCanon_C")

void ABP_TeslaCanon::GiveTo(AKAZ_Original_Controller& Ship, ADefaultPlayerState& Player)
{
    (void)Player;
    Ship.GiveWeapon(EWeaponType::Tesla);
}
