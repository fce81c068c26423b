#pragma once
// FMatchStats: what each player did in one match, as the host saw it: kills by weapon, deaths by what
// caused them, shots fired by weapon. Players are known by their PlayerId in that match.

#include "Game/Match/KillFeed.h"

#include <array>
#include <map>

struct FPlayerMatchStats
{
    static constexpr int32 Weapons = 4;

    // By weapon type: laser, plasma, gatling, tesla.
    std::array<int32, Weapons> KillsByWeapon{};
    std::array<int32, Weapons> DeathsByWeapon{};
    std::array<int32, Weapons> ShotsByWeapon{};
    int32 DeathsLeftArena = 0;
    int32 DeathsOutOfOxygen = 0;
    // Suicides of no known cause, and kills by a weapon code outside the four.
    int32 DeathsOther = 0;

    int32 GetShots() const;
    FPlayerMatchStats& operator+=(const FPlayerMatchStats& Other);
};

class FMatchStats
{
public:
    void AddKill(const FKillFeedEntry& Entry);
    void AddShot(int32 ShooterId, int32 WeaponType);

    // The player's record; an empty one for a player who did nothing.
    FPlayerMatchStats Get(int32 PlayerId) const;

private:
    std::map<int32, FPlayerMatchStats> Players;
};
