/*
 * Sets up a simulated physics body of radius 120 at scale 1, with a placement test on spawning.
 */
#include "Content/Asteroids/BP_Asteroid_0.h"

#include "World/SphereComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_Asteroid_0)
KAZ_REGISTER_ASSET_PATH(ABP_Asteroid_0,
                        "/Game/Props/Blueprints/Asteroids/Asteroid_0/BP_Asteroid_0.BP_Asteroid_0_C")

ABP_Asteroid_0::ABP_Asteroid_0()
{
    SetupBody(120.f, ECC_PhysicsBody);
    Sphere->SetSimulatePhysics(true);
    bCollideWhenPlacing = true;
}
