#include "Content/Collectibles/BP_TeslaCanon.h"

KAZ_IMPLEMENT_CLASS(ABP_TeslaCanon)
KAZ_REGISTER_ASSET_PATH(
    ABP_TeslaCanon, "/Game/Props/Blueprints/Collectibles/Weapons/TeslaCanon/BP_TeslaCanon.BP_TeslaCanon_C")
