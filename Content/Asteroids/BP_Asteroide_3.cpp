/*
 * Gives this asteroid type a world dynamic body of radius 150 at scale 1.
 */
#include "Content/Asteroids/BP_Asteroide_3.h"

#include "World/SphereComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_Asteroide_3)
KAZ_REGISTER_ASSET_PATH(ABP_Asteroide_3, "/Game/Props/Asteroids/BP_Asteroide_3.BP_Asteroide_3_C")

ABP_Asteroide_3::ABP_Asteroide_3()
{
    SetupBody(150.f, ECC_WorldDynamic);
}
