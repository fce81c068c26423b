#pragma once
// FInputState: what the keyboard and mouse say in one drawn frame: the game's keys held, the mouse's
// motion since the last frame, and the keys first pressed in this frame.

#include "Core/Types.h"

enum class EGameKey : uint8
{
    SpeedUp,
    SlowDown,
    TurnLeft,
    TurnRight,
    Fire,
    Boost,
    Scoreboard,
    DebugLines,
    Pause,
    Fullscreen,
    NextPlayer,
    PreviousPlayer,
    FreeCamera,
    Overview,
    Count,
};

struct FInputState
{
    bool Held[static_cast<size_t>(EGameKey::Count)] = {};
    bool Pressed[static_cast<size_t>(EGameKey::Count)] = {};
    bool bFireButton = false;
    // Mouse motion in pixels since the last frame: right and down positive.
    float MouseX = 0.f;
    float MouseY = 0.f;

    bool IsHeld(EGameKey Key) const { return Held[static_cast<size_t>(Key)]; }
    bool WasPressed(EGameKey Key) const { return Pressed[static_cast<size_t>(Key)]; }
    void Press(EGameKey Key);
    void Release(EGameKey Key);
    // Forgets the frame's presses and motion (the held keys stay).
    void NextFrame();
};
