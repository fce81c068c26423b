/*
 * Registers the HUD class and resolves its weakly held owner, null once that is gone.
 */
#include "Framework/HUD.h"

#include "Framework/PlayerController.h"

KAZ_IMPLEMENT_CLASS(AHUD)

APlayerController* AHUD::GetOwningPlayerController() const
{
    return PlayerOwner.Get();
}
