#include "Content/Collectibles/BP_OxygenTank.h"

KAZ_IMPLEMENT_CLASS(ABP_OxygenTank)
KAZ_REGISTER_ASSET_PATH(ABP_OxygenTank,
                        "/Game/Props/Blueprints/Collectibles/OxygenTank/BP_OxygenTank.BP_OxygenTank_C")
