#include "Content/Collectibles/BP_PlasmaCanon.h"

KAZ_IMPLEMENT_CLASS(ABP_PlasmaCanon)
KAZ_REGISTER_ASSET_PATH(
    ABP_PlasmaCanon,
    "/Game/Props/Blueprints/Collectibles/Weapons/PlasmaCanon/BP_PlasmaCanon.BP_PlasmaCanon_C")
