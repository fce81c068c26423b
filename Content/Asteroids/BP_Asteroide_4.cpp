/*
 * Gives this asteroid type a world dynamic body of radius 200 at scale 1.
 */
#include "Content/Asteroids/BP_Asteroide_4.h"

#include "World/SphereComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_Asteroide_4)
KAZ_REGISTER_ASSET_PATH(ABP_Asteroide_4, "/Game/Props/Asteroids/BP_Asteroide_4.BP_Asteroide_4_C")

ABP_Asteroide_4::ABP_Asteroide_4()
{
    SetupBody(200.f, ECC_WorldDynamic);
}
