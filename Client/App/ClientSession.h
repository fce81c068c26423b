#pragma once
// FClientSession: a game the window shows: a bot match to watch, a practice match, a LAN host or guest.
// The app steps it, hands it the person's controls, and draws the machine it names; a session decides
// how its frames are paced.

#include "Client/Hud/HudPainter.h"
#include "Content/Ships/ShipControls.h"

#include <deque>
#include <string>
#include <vector>

class AKAZ_Player_Controller;
class FMachine;
struct FControlsSettings;

// Screens a session draws over the game (the menus): the app hands them Esc, asks them whether the
// person flies (the controls reach the ship and the mouse is held only then), and lets them draw over
// the HUD, inside the frame's ImGui drawing.
class IClientOverlay
{
public:
    virtual ~IClientOverlay() = default;
    virtual void OnEscape() = 0;
    virtual bool IsFlying() const = 0;
    virtual void Paint(float Width, float Height) = 0;
    // The controls' settings when they changed since the last call (the options were edited).
    virtual bool TakeControlsSettings(FControlsSettings& OutSettings) = 0;
};

class FClientSession
{
public:
    virtual ~FClientSession() = default;

    // False with the reason when the game cannot start.
    virtual bool Start(std::string& OutError) = 0;
    // Steps the game frames due after WallSeconds of real time; false once the game is over.
    // LockstepFrames > 0 steps exactly that many frames instead (recordings and tests).
    virtual bool Advance(double WallSeconds, int32 LockstepFrames) = 0;
    // The machine whose world is drawn.
    virtual FMachine* GetShownMachine() const = 0;
    // The controller of the player the person flies, on the shown machine; null when watching.
    virtual AKAZ_Player_Controller* GetPerson() const { return nullptr; }
    // The person's controls for the coming frames.
    virtual void SetControls(const FShipControls& Controls) { (void)Controls; }
    // Leaves the game cleanly (the window is closing).
    virtual void Leave() {}
    // What the game tells when it ends by itself ("Host has left the game.").
    virtual std::string GetEndText() const { return ""; }
    // The session's own screens over the game; none by default (the app's pause overlay serves).
    virtual IClientOverlay* GetOverlay() { return nullptr; }

    // The debug lines the shown machine keeps for the screen: enough for a message raised every frame
    // through its whole display time, so that a flood of one line never pushes the others out.
    static constexpr int32 ShownDebugLineCapacity = 1024;

    // Game frames stepped and the time they took, for the figures.
    int64 FramesStepped = 0;
    double StepSecondsTotal = 0.0;

    // Each match's final standing as text, in order, as it ended.
    std::vector<std::string> MatchEnds;
    // The kill feed as it arrived; the session adds, the HUD reads.
    std::deque<FFeedLine> Feed;
    // The wall clock (seconds since the app began), for stamping what arrives.
    double Now = 0.0;

protected:
    void AddFeedLine(std::string Text);
};
