/*
 * Lets a test make freshly spawned projectiles vanish: RefuseNextSpawns sets a counter held in the
 * current machine's context, and BeginPlay spends one unit of it by destroying the new actor.
 */
#include "RelayTestClasses.h"

#include "World/SceneComponent.h"

KAZ_IMPLEMENT_CLASS(ARelayTestProjectile)
KAZ_IMPLEMENT_CLASS(ARelayTestLaser)
KAZ_IMPLEMENT_CLASS(ARelayTestPlasma)
KAZ_IMPLEMENT_CLASS(ARelayTestGatling)
KAZ_IMPLEMENT_CLASS(ARelayTestTesla)
KAZ_IMPLEMENT_CLASS(ARelayTestGameState)

namespace
{
struct FRelayTestRefusals
{
    int32 Remaining = 0;
};
} // namespace

ARelayTestProjectile::ARelayTestProjectile()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
}

void ARelayTestProjectile::BeginPlay()
{
    Super::BeginPlay();
    int32& Remaining = FMachineContext::Current().GetLocal<FRelayTestRefusals>().Remaining;
    if (Remaining > 0)
    {
        // A count of 2 removes two projectiles, and the third stays.
        --Remaining;
        Destroy();
    }
}

void ARelayTestProjectile::RefuseNextSpawns(int32 Count)
{
    FMachineContext::Current().GetLocal<FRelayTestRefusals>().Remaining = Count;
}

ARelayTestGameState::ARelayTestGameState()
{
    // The order gives the index SetProjectileClass takes: 0 is the laser, 3 the tesla.
    m_ProjectileClasses = {ARelayTestLaser::StaticClass(), ARelayTestPlasma::StaticClass(),
                           ARelayTestGatling::StaticClass(), ARelayTestTesla::StaticClass()};
}
