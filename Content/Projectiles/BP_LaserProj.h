#pragma once
// The laser bolt (two per shot). The server launches it, once it is listed, from where it stands to the
// end of its range; every machine then carries its copy along that line at the laser's speed.

#include "Content/Projectiles/WeaponProjectile.h"

class ABP_LaserProj : public AWeaponProjectile
{
    KAZ_DECLARE_CLASS(ABP_LaserProj, AWeaponProjectile)

public:
    void HandleLaunch(const FVector& Start, const FVector& End) override;

protected:
    void DecideOnServer() override;
    void Fly(float DeltaSeconds) override;

private:
    bool m_bLaunchSent = false;
    bool m_bLaunched = false;
    FVector m_LerpStart = FVector::ZeroVector;
    FVector m_LerpEnd = FVector::ZeroVector;
    float m_LerpSeconds = 0.f;
    float m_LerpDuration = 0.f;
};
