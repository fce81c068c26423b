/*
 * Maps weapon type codes 0 to 3 to their shot cues; any other code returns false and leaves OutCue
 * unwritten.
 */
#include "Client/Audio/SoundCue.h"

bool ShotCueOfWeapon(int32 WeaponType, ESoundCue& OutCue)
{
    switch (WeaponType)
    {
    case 0:
        OutCue = ESoundCue::LaserShot;
        return true;
    case 1:
        OutCue = ESoundCue::PlasmaShot;
        return true;
    case 2:
        OutCue = ESoundCue::GatlingShot;
        return true;
    case 3:
        OutCue = ESoundCue::TeslaShot;
        return true;
    default:
        return false;
    }
}
