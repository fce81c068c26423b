/*
 * Records key changes between frames; NextFrame ends each frame.
 */
#include "Client/Input/InputState.h"

void FInputState::Press(EGameKey Key)
{
    // A repeated press of a held key is no new press.
    if (!Held[static_cast<size_t>(Key)])
    {
        Pressed[static_cast<size_t>(Key)] = true;
    }
    Held[static_cast<size_t>(Key)] = true;
}

void FInputState::Release(EGameKey Key)
{
    Held[static_cast<size_t>(Key)] = false;
}

void FInputState::NextFrame()
{
    for (bool& Each : Pressed)
    {
        Each = false;
    }
    MouseX = 0.f;
    MouseY = 0.f;
}
