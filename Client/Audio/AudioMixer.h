#pragma once
// FAudioMixer: mixes the music loop and the sound effects that play into the device's buffer. Volumes
// are the options' percentages (0 silent, 100 full; values outside are clamped). It never allocates
// while mixing, so it may run on the audio device's thread; the caller serialises access.

#include "Client/Audio/SoundOutput.h"

#include <array>
#include <vector>

class FAudioMixer : public ISoundOutput
{
public:
    explicit FAudioMixer(int32 SampleRate);

    // Starts an effect once; Gain (0 to 1) scales it, for sounds far from the player. The oldest voice
    // gives way when MaxVoices already play.
    void Play(ESoundCue Cue, float Gain = 1.f) override;
    // Repeats an effect until switched off; switching on what already loops changes nothing.
    void SetLooping(ESoundCue Cue, bool bLooping) override;
    void SetVolumes(int32 MusicPercent, int32 SoundPercent);
    void SetMusicPlaying(bool bPlaying) { bMusicPlaying = bPlaying; }
    // Stops every effect (the music goes on).
    void StopEffects() { Voices.clear(); }

    // Fills Frames frames of Channels interleaved samples, every channel the same.
    void Mix(float* Out, int32 Frames, int32 Channels);

    int32 GetVoiceCount() const { return static_cast<int32>(Voices.size()); }
    bool IsLooping(ESoundCue Cue) const;
    // Voices of Cue now playing, looping or not.
    int32 CountVoices(ESoundCue Cue) const;

    static constexpr int32 MaxVoices = 24;
    // The music stays under the effects at equal volume settings.
    static constexpr float MusicLevel = 0.25f;
    static constexpr float EffectsLevel = 0.6f;

private:
    struct FVoice
    {
        ESoundCue Cue;
        size_t Position;
        float Gain;
        bool bLoop;
    };

    std::array<std::vector<float>, SoundCueCount> Cues;
    std::vector<float> Music;
    size_t MusicPosition = 0;
    bool bMusicPlaying = true;
    std::vector<FVoice> Voices;
    float MusicGain = 0.f;
    float SoundGain = 0.f;
};
