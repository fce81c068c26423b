/*
 * Refills the taking player's oxygen to that player's own maximum, however much was left; only the
 * player state changes, not the ship.
 */
#include "Content/Collectibles/BP_OxygenTank.h"

#include "Content/Ships/KAZ_Original_Controller.h"
#include "GameModes/DefaultPlayerState.h"

KAZ_IMPLEMENT_CLASS(ABP_OxygenTank)
KAZ_REGISTER_ASSET_PATH(ABP_OxygenTank,
                        "/Game/Props/Blueprints/Collectibles/OxygenTank/BP_OxygenTank.BP_OxygenTank_C")

void ABP_OxygenTank::GiveTo(AKAZ_Original_Controller& Ship, ADefaultPlayerState& Player)
{
    Player.m_Oxygen = Player.m_MaxOxygen;
    (void)Ship;
}
