#pragma once
// FHudLayout: decides what the HUD shows from a machine's world: the local player's state and ship (or
// none, when watching), the match clock and state, the ships the aim test lists, and the scoreboard
// while it is asked for or the match is over. It reads the world only.

#include "Client/Hud/HudFrame.h"

#include "Framework/ScreenProjection.h"

class AKAZ_Player_Controller;
class FViewCamera;
class UWorld;

struct FHudInputs
{
    const UWorld* World = nullptr;
    // The person's controller on that world's machine; null when watching.
    const AKAZ_Player_Controller* Local = nullptr;
    // The camera the frame is drawn with (the boxes are placed through it).
    const FViewCamera* Camera = nullptr;
    bool bScoreboardHeld = false;
    // Mark every ship in flight in view (the overview, where ships are a pixel or two).
    bool bMarkShips = false;
};

namespace HudLayout
{
FHudFrame Build(const FHudInputs& Inputs);
// "MM:SS" of whole seconds (never negative).
std::string FormatClock(int32 Seconds);
// The debug lines as the screen lists them, oldest first: a line whose text and colour are already on
// the screen joins it (its count grows and it moves to the newest line's place), so a message repeated
// every frame takes one line instead of pushing every other one off.
std::vector<FShownDebugLine> MergeRepeatedDebugLines(const std::vector<FShownDebugLine>& Lines);
// Which way a place lies on the screen from its centre, as a unit vector (X right, Y down): its offset
// across the camera; straight down when it lies right behind, zero when it lies straight ahead.
FVector2D WayBackOnScreen(const FScreenProjection& Camera, const FVector& Place);
// The standing on a machine: its player states as the game state lists them.
FScoreboard Standing(const UWorld& World);
} // namespace HudLayout
