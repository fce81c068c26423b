#include "Content/Weapons/WeaponStats.h"

namespace
{
// A laser shot is two bolts, so it hits twice.
constexpr FWeaponStats Weapons[EWeaponType::Count] = {
    {"laser", 0.35f, 25000.f, 1.2f, 13.f, 0},
    {"plasma", 0.9f, 9000.f, 4.f, 50.f, 5},
    {"gatling", 0.1f, 18000.f, 1.f, 9.f, 35},
    {"tesla", 1.2f, 0.f, 0.25f, 60.f, 3},
};
} // namespace

bool IsValidWeaponType(int32 WeaponType)
{
    return WeaponType >= 0 && WeaponType < EWeaponType::Count;
}

const FWeaponStats& GetWeaponStats(int32 WeaponType)
{
    return Weapons[IsValidWeaponType(WeaponType) ? WeaponType : EWeaponType::Laser];
}
