#include "Content/Collectibles/BP_Booster.h"

KAZ_IMPLEMENT_CLASS(ABP_Booster)
KAZ_REGISTER_ASSET_PATH(ABP_Booster, "/Game/Props/Blueprints/Collectibles/Booster/BP_Booster.BP_Booster_C")
