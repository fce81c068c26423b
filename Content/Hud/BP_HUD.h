#pragma once
// The HUD of the local player: every frame it lists the players under its crosshair, as the markers
// would show them, on a screen the size of the player's viewport; on a machine where nobody looks at the
// HUD (see HudLookers.h) the list stays empty.

#include "Tools/PlayerInfoForHUD.h"

#include "Core/Array.h"
#include "Framework/HUD.h"

class ABP_HUD : public AHUD
{
    KAZ_DECLARE_CLASS(ABP_HUD, AHUD)

public:
    ABP_HUD();

    void Tick(float DeltaSeconds) override;

    // The players under the crosshair at the last frame, in the world's pawn order; empty while nobody
    // looks at the machine's HUD.
    const TArray<PlayerInfoForHUD>& GetAimedPlayers() const { return m_AimedPlayers; }
    // Frames whose list was built.
    int32 GetFramesDrawn() const { return m_FramesDrawn; }

private:
    TArray<PlayerInfoForHUD> m_AimedPlayers;
    int32 m_FramesDrawn = 0;
};
