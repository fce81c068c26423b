/*
 * Reads both pointers from a single controller lookup, so the pawn returned belongs to the
 * controller returned with it.
 */
#include "Arena/FirstPlayerView.h"

#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "World/World.h"

FFirstPlayerView GetFirstPlayerView(const UWorld& World)
{
    FFirstPlayerView View;
    if (APlayerController* Player = World.GetFirstPlayerController<APlayerController>())
    {
        View.Controller = Player;
        View.AcknowledgedPawn = Player->AcknowledgedPawn.Get();
    }
    return View;
}
