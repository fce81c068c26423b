#pragma once
// Where the game's sounds go: the audio device, or a mixer read directly.

#include "Client/Audio/SoundCue.h"

class ISoundOutput
{
public:
    virtual ~ISoundOutput() = default;
    // Gain, 0 to 1, scales the effect (for sounds far from the player).
    virtual void Play(ESoundCue Cue, float Gain) = 0;
    virtual void SetLooping(ESoundCue Cue, bool bLooping) = 0;
};
