#include "Content/Collectibles/BP_GatlingGun.h"

KAZ_IMPLEMENT_CLASS(ABP_GatlingGun)
KAZ_REGISTER_ASSET_PATH(
    ABP_GatlingGun, "/Game/Props/Blueprints/Collectibles/Weapons/GatlingGun/BP_GatlingGun.BP_GatlingGun_C")
