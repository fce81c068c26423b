/*
 * Rebuilds the list of aimed players from scratch each tick, and empties it when there is no
 * owning controller or no one looking, so old entries do not linger.
 */
#include "Content/Hud/BP_HUD.h"

#include "Content/Hud/HudLookers.h"

#include "Tools/PlayerModuleTools.h"

#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"

KAZ_IMPLEMENT_CLASS(ABP_HUD)
KAZ_REGISTER_ASSET_PATH(ABP_HUD, "/Game/Props/Blueprints/Hud/BP_HUD.BP_HUD_C")

ABP_HUD::ABP_HUD()
{
    PrimaryActorTick.bCanEverTick = true;
}

void ABP_HUD::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    APlayerController* Controller = GetOwningPlayerController();
    if (!Controller || !IsHudLookedAt())
    {
        m_AimedPlayers.Reset();
        return;
    }
    int32 Width = 0;
    int32 Height = 0;
    Controller->GetViewportSize(Width, Height);
    ProjectionData Projection;
    Projection.m_ViewportSize = FVector2D(static_cast<float>(Width), static_cast<float>(Height));
    // The same set-up as in the ship's ChooseTarget: viewport and resolution are equal.
    Projection.m_Resolution = Projection.m_ViewportSize;
    m_AimedPlayers = UPlayerModuleTools::GetPlayerInfosForHUD(Controller->GetPawn(), Controller, Projection);
    ++m_FramesDrawn;
}
