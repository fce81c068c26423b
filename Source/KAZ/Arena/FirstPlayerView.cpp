#include "Arena/FirstPlayerView.h"

#include "Framework/Controller.h"
#include "Framework/Pawn.h"
#include "World/World.h"

FFirstPlayerView GetFirstPlayerView(const UWorld& World)
{
    FFirstPlayerView View;
    for (FConstControllerIterator It = World.GetControllerIterator(); It; ++It)
    {
        AController* Controller = It->Get();
        if (!Controller || Controller->IsActorBeingDestroyed())
        {
            continue;
        }
        View.Controller = Controller;
        View.AcknowledgedPawn = Controller->GetPawn();
        break;
    }
    return View;
}
