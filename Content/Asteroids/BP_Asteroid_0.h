#pragma once
// A small asteroid type, one of the little spawners' four (type 0 also fills the belt portions): a
// physics body that asks for a placement test, so a spawn with the default settings is refused where it
// would overlap blocking geometry.

#include "Content/Asteroids/Asteroid.h"

class ABP_Asteroid_0 : public AAsteroid
{
    KAZ_DECLARE_CLASS(ABP_Asteroid_0, AAsteroid)

public:
    ABP_Asteroid_0();
};
