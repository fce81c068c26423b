/*
 * Gives this asteroid type a world dynamic body of radius 260 at scale 1.
 */
#include "Content/Asteroids/BP_Asteroide_5.h"

#include "World/SphereComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_Asteroide_5)
KAZ_REGISTER_ASSET_PATH(ABP_Asteroide_5, "/Game/Props/Asteroids/BP_Asteroide_5.BP_Asteroide_5_C")

ABP_Asteroide_5::ABP_Asteroide_5()
{
    SetupBody(260.f, ECC_WorldDynamic);
}
