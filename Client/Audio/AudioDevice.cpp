/*
 * Owns the SDL audio device and the mixer that feeds it. SDL calls FillBuffer on its own thread,
 * while the public methods reach the same mixer through WithMixer, which holds the device lock. If
 * SDL or the device fails to open, Device stays 0 and those methods return without effect.
 */
#include "Client/Audio/AudioDevice.h"

#include <cstring>

FAudioDevice::FAudioDevice()
{
    if (!SDL_WasInit(SDL_INIT_AUDIO))
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            return;
        }
        bStartedSubsystem = true;
    }
    // Built before the device opens, because the callback uses it without a null check.
    Mixer = std::make_unique<FAudioMixer>(SampleRate);
    SDL_AudioSpec Wanted{};
    Wanted.freq = SampleRate;
    Wanted.format = AUDIO_F32SYS;
    Wanted.channels = 2;
    Wanted.samples = 1024;
    Wanted.callback = &FAudioDevice::FillBuffer;
    Wanted.userdata = this;
    SDL_AudioSpec Obtained{};
    // SDL converts to whatever the device takes; the mixer only needs to know the channel count.
    Device = SDL_OpenAudioDevice(nullptr, 0, &Wanted, &Obtained, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (Device == 0)
    {
        Mixer.reset();
        return;
    }
    // The device opens paused, so the real channel count is in place before the first callback
    // divides by it.
    Channels = Obtained.channels;
    SDL_PauseAudioDevice(Device, 0);
}

FAudioDevice::~FAudioDevice()
{
    // Closing ends the callbacks before the mixer member is destroyed.
    if (Device != 0)
    {
        SDL_CloseAudioDevice(Device);
    }
    if (bStartedSubsystem)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void FAudioDevice::FillBuffer(void* Self, Uint8* Stream, int Bytes)
{
    auto* This = static_cast<FAudioDevice*>(Self);
    // A frame holds one float per channel: 8192 bytes in stereo are 1024 frames.
    const int32 Frames = Bytes / static_cast<int32>(sizeof(float) * This->Channels);
    std::memset(Stream, 0, static_cast<size_t>(Bytes));
    This->Mixer->Mix(reinterpret_cast<float*>(Stream), Frames, This->Channels);
}

template <typename F> void FAudioDevice::WithMixer(F&& Action)
{
    if (Device == 0)
    {
        return;
    }
    SDL_LockAudioDevice(Device);
    Action(*Mixer);
    SDL_UnlockAudioDevice(Device);
}

void FAudioDevice::Play(ESoundCue Cue, float Gain)
{
    WithMixer([&](FAudioMixer& Target) { Target.Play(Cue, Gain); });
}

void FAudioDevice::SetLooping(ESoundCue Cue, bool bLooping)
{
    WithMixer([&](FAudioMixer& Target) { Target.SetLooping(Cue, bLooping); });
}

void FAudioDevice::SetVolumes(int32 MusicPercent, int32 SoundPercent)
{
    WithMixer([&](FAudioMixer& Target) { Target.SetVolumes(MusicPercent, SoundPercent); });
}

void FAudioDevice::SetMusicPlaying(bool bPlaying)
{
    WithMixer([&](FAudioMixer& Target) { Target.SetMusicPlaying(bPlaying); });
}

void FAudioDevice::StopEffects()
{
    WithMixer([](FAudioMixer& Target) { Target.StopEffects(); });
}
