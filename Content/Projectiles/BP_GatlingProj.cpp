/*
 * Defines the gatling round's class and registers its asset path.
 */
#include "Content/Projectiles/BP_GatlingProj.h"

KAZ_IMPLEMENT_CLASS(ABP_GatlingProj)
KAZ_REGISTER_ASSET_PATH(ABP_GatlingProj,
                        "/Game/Props/Blueprints/Projectiles/Gatling/BP_GatlingProj.BP_GatlingProj_C")
