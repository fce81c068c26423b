#pragma once
// The game's sound effects. Every one is synthesised in code (FSoundSynth): the game ships no sound file.

#include "Core/Types.h"

enum class ESoundCue : uint8
{
    LaserShot,
    PlasmaShot,
    GatlingShot,
    TeslaShot,
    Impact,
    ShieldHit,
    Pickup,
    // Played over and over while the player's ship is outside the arena.
    OutOfBoundsAlarm,
    // The kill feed's chimes for the player's own kills and deaths.
    KillChime,
    DeathChime,
};

inline constexpr int32 SoundCueCount = static_cast<int32>(ESoundCue::DeathChime) + 1;

// The shot of a weapon type code (0 laser, 1 plasma, 2 gatling, 3 tesla); false for any other code.
bool ShotCueOfWeapon(int32 WeaponType, ESoundCue& OutCue);
