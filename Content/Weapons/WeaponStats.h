#pragma once
// FWeaponStats: what each weapon of the ships is, by weapon type code (0 laser, 1 plasma, 2 gatling,
// 3 tesla): how often it fires, how fast its shot flies, how long a shot lives, what a hit takes off,
// and how many shots a weapon taken from a pod holds before the ship falls back to its laser.

#include "Core/Types.h"

struct FWeaponStats
{
    const char* Name = "";
    // Seconds between two shots.
    float Cooldown = 1.f;
    // Units per second; 0 for the beam, which reaches at once.
    float Speed = 0.f;
    // Seconds before an unspent shot ends.
    float Lifetime = 1.f;
    // Health a hit takes off the ship it meets.
    float Damage = 0.f;
    // Shots of a weapon taken from a pod; 0 for the laser, which never runs out.
    int32 PodShots = 0;
};

namespace EWeaponType
{
constexpr int32 Laser = 0;
constexpr int32 Plasma = 1;
constexpr int32 Gatling = 2;
constexpr int32 Tesla = 3;
constexpr int32 Count = 4;
} // namespace EWeaponType

// The stats of a weapon type; a code out of range reads as the laser's.
const FWeaponStats& GetWeaponStats(int32 WeaponType);
bool IsValidWeaponType(int32 WeaponType);
