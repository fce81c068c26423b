#pragma once
// The gatling round: a fast, light shot that flies straight ahead.

#include "Content/Projectiles/WeaponProjectile.h"

class ABP_GatlingProj : public AWeaponProjectile
{
    KAZ_DECLARE_CLASS(ABP_GatlingProj, AWeaponProjectile)
};
