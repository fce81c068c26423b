#pragma once
// FAudioDevice: the game's sound output through SDL2 audio, fed by an FAudioMixer on SDL's audio
// thread. Where there is no sound device (a server, CI, a machine without sound) it stays closed and
// every call does nothing: the game is silent, never in error.

#include "Client/Audio/AudioMixer.h"

#include <SDL.h>

#include <memory>

class FAudioDevice : public ISoundOutput
{
public:
    FAudioDevice();
    FAudioDevice(const FAudioDevice&) = delete;
    FAudioDevice& operator=(const FAudioDevice&) = delete;
    ~FAudioDevice() override;

    bool IsOpen() const { return Device != 0; }

    void Play(ESoundCue Cue, float Gain = 1.f) override;
    void SetLooping(ESoundCue Cue, bool bLooping) override;
    void SetVolumes(int32 MusicPercent, int32 SoundPercent);
    void SetMusicPlaying(bool bPlaying);
    void StopEffects();

    static constexpr int32 SampleRate = 48000;

private:
    static void FillBuffer(void* Self, Uint8* Stream, int Bytes);

    // Runs Action on the mixer while the audio thread is held off it; nothing when closed.
    template <typename F> void WithMixer(F&& Action);

    SDL_AudioDeviceID Device = 0;
    int32 Channels = 2;
    bool bStartedSubsystem = false;
    std::unique_ptr<FAudioMixer> Mixer;
};
