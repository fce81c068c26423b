/*
 * Sets up a simulated physics body of radius 220 at scale 1, with a placement test on spawning.
 */
#include "Content/Asteroids/BP_Asteroid_2.h"

#include "World/SphereComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_Asteroid_2)
KAZ_REGISTER_ASSET_PATH(ABP_Asteroid_2,
                        "/Game/Props/Blueprints/Asteroids/Asteroid_0/BP_Asteroid_2.BP_Asteroid_2_C")

ABP_Asteroid_2::ABP_Asteroid_2()
{
    SetupBody(220.f, ECC_PhysicsBody);
    Sphere->SetSimulatePhysics(true);
    bCollideWhenPlacing = true;
}
