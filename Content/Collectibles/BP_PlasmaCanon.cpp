/*
 * Hands the Plasma weapon type to the ship that takes the collectible, through GiveWeapon, and
 * leaves the player state as it was.
 */
#include "Content/Collectibles/BP_PlasmaCanon.h"

#include "Content/Ships/KAZ_Original_Controller.h"
#include "Content/Weapons/WeaponStats.h"

KAZ_IMPLEMENT_CLASS(ABP_PlasmaCanon)
KAZ_REGISTER_ASSET_PATH(
    ABP_PlasmaCanon,
    "/Game/Props/Blueprints/Collectibles/Weapons/PlasmaCanon/BP_PlasmaCanon.BP_PlasmaCanon_C")

void ABP_PlasmaCanon::GiveTo(AKAZ_Original_Controller& Ship, ADefaultPlayerState& Player)
{
    (void)Player;
    Ship.GiveWeapon(EWeaponType::Plasma);
}
