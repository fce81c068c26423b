/*
 * Keeps one flag per machine context: the setter names its machine, the getter reads the current
 * one.
 */
#include "Content/Hud/HudLookers.h"

namespace
{
struct FHudLookers
{
    bool bLookedAt = false;
};
} // namespace

void SetHudLookedAt(FMachineContext& Machine, bool bLookedAt)
{
    Machine.GetLocal<FHudLookers>().bLookedAt = bLookedAt;
}

bool IsHudLookedAt()
{
    return FMachineContext::Current().GetLocal<FHudLookers>().bLookedAt;
}
