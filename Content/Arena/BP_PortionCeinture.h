#pragma once
// An arena belt portion as the map places it: the native class with a root component, so that the place the
// map gives it counts (where its rocks go depends on that place). Without a root an actor stands at the
// origin. It replicates: a client's copy is then a proxy, which spawns nothing.

#include "Arena/PortionCeinture.h"

class ABP_PortionCeinture : public APortionCeinture
{
    KAZ_DECLARE_CLASS(ABP_PortionCeinture, APortionCeinture)

public:
    ABP_PortionCeinture();
};
