/*
 * Sets up a simulated physics body of radius 160 at scale 1, with a placement test on spawning.
 */
#include "Content/Asteroids/BP_Asteroid_1.h"

#include "World/SphereComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_Asteroid_1)
KAZ_REGISTER_ASSET_PATH(ABP_Asteroid_1,
                        "/Game/Props/Blueprints/Asteroids/Asteroid_0/BP_Asteroid_1.BP_Asteroid_1_C")

ABP_Asteroid_1::ABP_Asteroid_1()
{
    SetupBody(160.f, ECC_PhysicsBody);
    Sphere->SetSimulatePhysics(true);
    bCollideWhenPlacing = true;
}
