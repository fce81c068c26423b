#pragma once
// An asteroid type of the belt: a world dynamic body, spawned wherever the belt puts it.

#include "Content/Asteroids/Asteroid.h"

class ABP_Asteroide_4 : public AAsteroid
{
    KAZ_DECLARE_CLASS(ABP_Asteroide_4, AAsteroid)

public:
    ABP_Asteroide_4();
};
