/*
 * Sets only the tick flag and leaves the rest to AActor.
 */
#include "Arena/Hangar.h"

KAZ_IMPLEMENT_CLASS(AHangar)

AHangar::AHangar()
{
    PrimaryActorTick.bCanEverTick = true;
}
