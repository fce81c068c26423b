#pragma once
// Whether anyone looks at a machine's HUD: a window that draws its player list, or a pilot that reads it.
// The list of players under the crosshair is the HUD's dearest work (a projection of every other ship's
// box, every frame), and a headless machine (every client of a bot match, a host without a window)
// never reads it, so a HUD that nobody looks at does not build it. Nothing else depends on the list:
// skipping it changes nothing else in the match. Each machine keeps its own flag; it is off until
// someone says they look.

#include "Core/MachineContext.h"

// Says that someone looks at Machine's HUD (or no longer does).
void SetHudLookedAt(FMachineContext& Machine, bool bLookedAt);
// Whether someone looks at the current machine's HUD.
bool IsHudLookedAt();
