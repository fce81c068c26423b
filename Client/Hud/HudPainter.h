#pragma once
// FHudPainter: draws a HUD frame over the scene with Dear ImGui: the crosshair circle, a box with name and
// distance around every aimed-at ship (the plasma's lock marked), the weapon, shots, speed, boost and
// oxygen, the match clock, the kill feed (last five lines, fading), the out-of-bounds warning, the death
// and spectator notices, the scoreboard, and the machine's debug lines.

#include "Client/Hud/HudFrame.h"

#include <deque>
#include <string>
#include <vector>

struct FFeedLine
{
    std::string Text;
    // Wall seconds when it arrived.
    double Arrived = 0.0;
};

class FHudPainter
{
public:
    static constexpr int32 FeedLines = 5;
    static constexpr double FeedSeconds = 10.0;
    static constexpr int32 MaxDebugLines = 10;

    // Call between the window's BeginFrame and EndFrame.
    void Paint(const FHudFrame& Frame, const std::deque<FFeedLine>& Feed, double Now,
               const std::vector<FShownDebugLine>& DebugLines, float Width, float Height);
};
