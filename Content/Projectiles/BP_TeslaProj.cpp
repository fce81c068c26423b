/*
 * Draws a beam that stays where it was spawned and, on the server, sweeps it once for a hit; a
 * miss leaves the shot to the lifetime check in Tick.
 */
#include "Content/Projectiles/BP_TeslaProj.h"

#include "Content/Weapons/WeaponStats.h"

#include "World/ParticleSystemComponent.h"
#include "World/SceneComponent.h"

KAZ_IMPLEMENT_CLASS(ABP_TeslaProj)
KAZ_REGISTER_ASSET_PATH(ABP_TeslaProj, "/Game/Props/Blueprints/Projectiles/Tesla/BP_TeslaProj.BP_TeslaProj_C")

ABP_TeslaProj::ABP_TeslaProj()
{
    Beam = CreateDefaultSubobject<UParticleSystemComponent>("Beam");
    Beam->AttachTo(Root);
    BeamLittle = CreateDefaultSubobject<UParticleSystemComponent>("BeamLittle");
    BeamLittle->AttachTo(Root);
}

void ABP_TeslaProj::HandleInitialize(int32 Type)
{
    Super::HandleInitialize(Type);
    CreateBeam(Beam, BeamLittle, GetActorLocation(), m_BeamRatio,
               static_cast<int32>(GetWeaponStats(Type).Damage));
}

void ABP_TeslaProj::DecideOnServer()
{
    if (m_bStruck)
    {
        return;
    }
    // Set even when the sweep misses, so a ship that crosses the beam later in its 0.25 seconds is
    // not hit.
    m_bStruck = true;
    const FVector Start = GetActorLocation();
    SweepForHit(Start, Start + GetActorForwardVector() * BeamLength);
}

// Staying put makes From equal To in Tick, whose own sweep then returns false at once.
void ABP_TeslaProj::Fly(float DeltaSeconds)
{
    (void)DeltaSeconds;
}
