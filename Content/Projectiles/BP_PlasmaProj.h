#pragma once
// The plasma ball: it homes on its target (m_TargetId), turning at a limited rate. The server decides
// when the target is lost (its ship is gone, dead or behind the ball) and tells every machine; from then
// on the ball flies straight.

#include "Content/Projectiles/WeaponProjectile.h"

class ABP_PlasmaProj : public AWeaponProjectile
{
    KAZ_DECLARE_CLASS(ABP_PlasmaProj, AWeaponProjectile)

public:
    // Degrees per second the ball turns towards its target.
    static constexpr float TurnRateDegrees = 110.f;

protected:
    void DecideOnServer() override;
    void Fly(float DeltaSeconds) override;

private:
    // Whether the ball can still reach the target's ship at Location.
    bool CanStillReach(const FVector& TargetLocation) const;
};
