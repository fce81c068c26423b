/*
 * Hands the Gatling weapon type to the ship that takes the collectible; the weapon goes through
 * the ship, not the player state.
 */
#include "Content/Collectibles/BP_GatlingGun.h"

#include "Content/Ships/KAZ_Original_Controller.h"
#include "Content/Weapons/WeaponStats.h"

KAZ_IMPLEMENT_CLASS(ABP_GatlingGun)
KAZ_REGISTER_ASSET_PATH(
    ABP_GatlingGun, "/Game/Props/Blueprints/Collectibles/Weapons/GatlingGun/BP_GatlingGun.BP_GatlingGun_C")

void ABP_GatlingGun::GiveTo(AKAZ_Original_Controller& Ship, ADefaultPlayerState& Player)
{
    (void)Player;
    Ship.GiveWeapon(EWeaponType::Gatling);
}
