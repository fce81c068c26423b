#pragma once
// The arena's asteroid belt generator as the map places it: the native class with a root component, so that
// the place the map gives it counts (the belt's spokes run out through that place). Without a root an actor
// stands at the origin. It replicates: a client's copy is then a proxy, which spawns nothing.

#include "Arena/LevelGenerator.h"

class ABP_LevelGenerator : public ALevelGenerator
{
    KAZ_DECLARE_CLASS(ABP_LevelGenerator, ALevelGenerator)

public:
    ABP_LevelGenerator();
};
