#pragma once
// FBotSettings: whether a bot flies for this machine's player, and what kind of pilot it is. Each
// machine keeps its own (the runner sets them before the machine joins); they outlive map reloads, and
// every new controller of the machine's player gets its bot from them.
//
// Temperaments: a careful pilot hunts, fetches weapons and fetches oxygen when it runs low; a forgetful
// one daydreams far from the fight with its laser, only fighting whoever comes near, and never minds
// its oxygen; a reckless one hunts like a careful one but now and then flies off out of the arena and
// stays out.

#include "Core/MachineContext.h"
#include "Core/Types.h"

enum class EBotTemperament : uint8
{
    Careful,
    Forgetful,
    Reckless,
};

struct FBotSettings
{
    bool bEnabled = false;
    EBotTemperament Temperament = EBotTemperament::Careful;
    // The bot's draws.
    uint64 Seed = 1;
};

// The current machine's settings.
FBotSettings& GetBotSettings();

// Makes a bot fly for Machine's player. PlayerIndex is the player's place in the match (0 for the
// host's own player, then the clients in joining order): it sets the temperament, so that any match of
// three players or more has a careful, a forgetful and a reckless pilot. The
// bot's draws come from RunSeed and PlayerIndex.
void EnableBotPilot(FMachineContext& Machine, int32 PlayerIndex, uint32 RunSeed);
