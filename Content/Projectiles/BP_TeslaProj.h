#pragma once
// The tesla beam: it does not travel. Every machine draws its beam from the muzzle along the shot's
// forward axis up to the first obstacle (CreateBeam); the server strikes the first ship or obstacle on
// the beam's whole length at once, then the beam fades with its short lifetime.

#include "Content/Projectiles/WeaponProjectile.h"

class UParticleSystemComponent;

class ABP_TeslaProj : public AWeaponProjectile
{
    KAZ_DECLARE_CLASS(ABP_TeslaProj, AWeaponProjectile)

public:
    ABP_TeslaProj();

    void HandleInitialize(int32 Type) override;

    // The beam's length as a fraction of its reach, from the last CreateBeam.
    float GetBeamRatio() const { return m_BeamRatio; }

    UParticleSystemComponent* Beam = nullptr;
    UParticleSystemComponent* BeamLittle = nullptr;

protected:
    void DecideOnServer() override;
    void Fly(float DeltaSeconds) override;

private:
    float m_BeamRatio = 1.f;
    bool m_bStruck = false;
};
