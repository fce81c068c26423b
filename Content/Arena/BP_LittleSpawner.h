#pragma once
// An arena little asteroid spawner as the map places it: the native class with a root component, so that the
// place the map gives it counts (its cluster forms around that place). Without a root an actor stands at the
// origin. It replicates: a client's copy is then a proxy, which spawns nothing.

#include "Arena/LittleSpawner.h"

class ABP_LittleSpawner : public ALittleSpawner
{
    KAZ_DECLARE_CLASS(ABP_LittleSpawner, ALittleSpawner)

public:
    ABP_LittleSpawner();
};
