/*
 * Sets up a simulated physics body of radius 300 at scale 1, with a placement test on spawning.
 */
#include "Content/Asteroids/BP_Asteroid_3.h"

#include "World/SphereComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_Asteroid_3)
KAZ_REGISTER_ASSET_PATH(ABP_Asteroid_3,
                        "/Game/Props/Blueprints/Asteroids/Asteroid_0/BP_Asteroid_3.BP_Asteroid_3_C")

ABP_Asteroid_3::ABP_Asteroid_3()
{
    SetupBody(300.f, ECC_PhysicsBody);
    Sphere->SetSimulatePhysics(true);
    bCollideWhenPlacing = true;
}
