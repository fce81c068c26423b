/*
 * Tallies kills, deaths and shots per player from events handed in one at a time. The adding
 * methods create a player's record on first use, while reading creates none. Records can be summed
 * with +=, field by field.
 */
#include "Game/Match/MatchStats.h"

namespace
{
// Guards the indexing of the per-weapon arrays: codes 0 to 3 pass, -1 and 4 do not.
bool IsWeapon(int32 WeaponType)
{
    return WeaponType >= 0 && WeaponType < FPlayerMatchStats::Weapons;
}
} // namespace

int32 FPlayerMatchStats::GetShots() const
{
    int32 Shots = 0;
    for (const int32 Each : ShotsByWeapon)
    {
        Shots += Each;
    }
    return Shots;
}

FPlayerMatchStats& FPlayerMatchStats::operator+=(const FPlayerMatchStats& Other)
{
    for (int32 Weapon = 0; Weapon < Weapons; ++Weapon)
    {
        KillsByWeapon[Weapon] += Other.KillsByWeapon[Weapon];
        DeathsByWeapon[Weapon] += Other.DeathsByWeapon[Weapon];
        ShotsByWeapon[Weapon] += Other.ShotsByWeapon[Weapon];
    }
    DeathsLeftArena += Other.DeathsLeftArena;
    DeathsOutOfOxygen += Other.DeathsOutOfOxygen;
    DeathsOther += Other.DeathsOther;
    return *this;
}

void FMatchStats::AddKill(const FKillFeedEntry& Entry)
{
    // This reference stays valid when the killer's record is inserted further down, since
    // inserting into a std::map moves no existing element.
    FPlayerMatchStats& Victim = Players[Entry.VictimId];
    if (Entry.bSuicide)
    {
        switch (Entry.SuicideCause)
        {
        case ESuicideCause::LeftArena:
            ++Victim.DeathsLeftArena;
            return;
        case ESuicideCause::OutOfOxygen:
            ++Victim.DeathsOutOfOxygen;
            return;
        case ESuicideCause::Unknown:
            ++Victim.DeathsOther;
            return;
        }
        return;
    }
    // The victim's death still counts, but no killer is credited, as the arrays have no slot for
    // such a weapon.
    if (!IsWeapon(Entry.WeaponType))
    {
        ++Victim.DeathsOther;
        return;
    }
    ++Victim.DeathsByWeapon[Entry.WeaponType];
    ++Players[Entry.KillerId].KillsByWeapon[Entry.WeaponType];
}

void FMatchStats::AddShot(int32 ShooterId, int32 WeaponType)
{
    if (IsWeapon(WeaponType))
    {
        ++Players[ShooterId].ShotsByWeapon[WeaponType];
    }
}

FPlayerMatchStats FMatchStats::Get(int32 PlayerId) const
{
    const auto Found = Players.find(PlayerId);
    return Found == Players.end() ? FPlayerMatchStats() : Found->second;
}
