#pragma once
// FHudFrame: what the HUD shows this frame, decided from the shown machine's world (FHudLayout) and
// drawn by FHudPainter. Plain data, so the decisions can be checked without a window.

#include "Client/Render/PlayerColors.h"
#include "Core/DebugMessage.h"
#include "Core/Vector2D.h"
#include "Game/Match/Scoreboard.h"

#include <string>
#include <vector>

struct FHudBox
{
    int32 PlayerId = -1;
    std::string Name;
    float Distance = 0.f;
    // The ship's box on the screen, in pixels from the top left.
    FVector2D Min;
    FVector2D Max;
    bool bPlasmaTarget = false;
};

// A debug line on the screen; the same text in the same colour shown many times at once is one line
// with a count.
struct FShownDebugLine
{
    std::string Text;
    EDebugColor Color = EDebugColor::Red;
    int32 Repeats = 1;
};

// A ship marked on the screen where it is too small to see (the overview): a pointer and a name.
struct FHudMarker
{
    int32 PlayerId = -1;
    std::string Name;
    FVector2D At;
};

struct FHudFrame
{
    // A ship the person flies is alive on the screen: crosshair, boxes and the flight readouts.
    bool bFlying = false;
    FVector2D ScreenCentre;
    float CrosshairRadius = 100.f;
    std::vector<FHudBox> Boxes;
    // The plasma is carried: its lock target (-1 for none) is marked.
    bool bPlasmaCarried = false;
    int32 PlasmaTargetId = -1;

    std::string WeaponName;
    int32 ShotsLeft = 0;
    float Speed = 0.f;
    float BoostSeconds = 0.f;
    // Oxygen as a share of the tank, 0 to 1; low below a quarter.
    float Oxygen = 1.f;
    bool bOxygenLow = false;

    // The match clock ("04:59"), and what it counts ("Warm-up", "" in the match, "Next map in").
    std::string Clock;
    std::string ClockLabel;

    // Outside the arena: the warning and the seconds left before the arena kills the ship.
    bool bOutOfBounds = false;
    int32 OutOfBoundsSeconds = 0;
    // Out of bounds: which way the arena's centre lies on the screen, a unit vector from the crosshair
    // (X right, Y down), straight down when it is right behind.
    FVector2D WayBack;
    // Dead: "You died" and the seconds before the respawn.
    bool bDead = false;
    int32 RespawnSeconds = 0;
    bool bSpectating = false;
    // Whom the camera follows when it is not the person's own ship (watching, spectating).
    std::string FollowedName;
    // Every ship in flight that the camera sees, when it is asked to mark them.
    std::vector<FHudMarker> Markers;

    bool bScoreboard = false;
    bool bMatchOver = false;
    FScoreboard Scoreboard;
    // The match's end: the seconds until the next map.
    int32 NextMapSeconds = 0;
};
