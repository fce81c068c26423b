#pragma once
// FSoundSynth: builds the game's sounds from oscillators, noise and envelopes, as mono samples in
// [-1, 1] at a given rate. The same rate always gives the same samples. Every effect starts and ends
// at silence, so it never clicks; the music loop ends where it starts, so it repeats without a seam.

#include "Client/Audio/SoundCue.h"

#include <vector>

class FSoundSynth
{
public:
    explicit FSoundSynth(int32 InSampleRate) : SampleRate(InSampleRate) {}

    std::vector<float> MakeCue(ESoundCue Cue) const;
    // A quiet pad of four chords, a little over eight seconds, meant to be looped.
    std::vector<float> MakeMusicLoop() const;

    int32 GetSampleRate() const { return SampleRate; }

private:
    int32 SampleRate;
};
