/*
 * Renders every cue and the music once at construction, then mixes by walking positions through
 * those buffers. Play and SetLooping add voices, and Mix advances them and drops the finished
 * ones. Voices keep their starting order, so the front of the list is the oldest.
 */
#include "Client/Audio/AudioMixer.h"

#include "Client/Audio/SoundSynth.h"

#include <algorithm>

FAudioMixer::FAudioMixer(int32 SampleRate)
{
    const FSoundSynth Synth(SampleRate);
    for (int32 Cue = 0; Cue < SoundCueCount; ++Cue)
    {
        Cues[Cue] = Synth.MakeCue(static_cast<ESoundCue>(Cue));
    }
    Music = Synth.MakeMusicLoop();
    // Room for the full count up front, so adding a voice later does not reallocate.
    Voices.reserve(MaxVoices);
    SetVolumes(100, 100);
}

void FAudioMixer::Play(ESoundCue Cue, float Gain)
{
    if (static_cast<int32>(Voices.size()) >= MaxVoices)
    {
        // A looping voice is never the one dropped: the alarm must go on while it is due.
        const auto Oldest =
            std::find_if(Voices.begin(), Voices.end(), [](const FVoice& Voice) { return !Voice.bLoop; });
        // With nothing but looping voices in the list, the new effect is the one dropped.
        if (Oldest == Voices.end())
        {
            return;
        }
        Voices.erase(Oldest);
    }
    Voices.push_back({Cue, 0, std::clamp(Gain, 0.f, 1.f), false});
}

void FAudioMixer::SetLooping(ESoundCue Cue, bool bLooping)
{
    const auto Found = std::find_if(Voices.begin(), Voices.end(),
                                    [Cue](const FVoice& Voice) { return Voice.bLoop && Voice.Cue == Cue; });
    if (!bLooping)
    {
        if (Found != Voices.end())
        {
            Voices.erase(Found);
        }
        return;
    }
    if (Found == Voices.end())
    {
        if (static_cast<int32>(Voices.size()) >= MaxVoices)
        {
            Voices.erase(Voices.begin());
        }
        Voices.push_back({Cue, 0, 1.f, true});
    }
}

bool FAudioMixer::IsLooping(ESoundCue Cue) const
{
    return std::any_of(Voices.begin(), Voices.end(),
                       [Cue](const FVoice& Voice) { return Voice.bLoop && Voice.Cue == Cue; });
}

int32 FAudioMixer::CountVoices(ESoundCue Cue) const
{
    return static_cast<int32>(
        std::count_if(Voices.begin(), Voices.end(), [Cue](const FVoice& Voice) { return Voice.Cue == Cue; }));
}

void FAudioMixer::SetVolumes(int32 MusicPercent, int32 SoundPercent)
{
    // The fixed level caps the setting: music at 50 percent gets 0.25 * 0.5 = 0.125.
    MusicGain = MusicLevel * static_cast<float>(std::clamp(MusicPercent, 0, 100)) / 100.f;
    SoundGain = EffectsLevel * static_cast<float>(std::clamp(SoundPercent, 0, 100)) / 100.f;
}

void FAudioMixer::Mix(float* Out, int32 Frames, int32 Channels)
{
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        float Sample = 0.f;
        if (bMusicPlaying && MusicGain > 0.f && !Music.empty())
        {
            Sample += MusicGain * Music[MusicPosition];
        }
        // Advances even at zero volume, so turning the music up again joins it further on;
        // switching it off freezes the position instead.
        if (bMusicPlaying && !Music.empty())
        {
            MusicPosition = (MusicPosition + 1) % Music.size();
        }
        for (FVoice& Voice : Voices)
        {
            const std::vector<float>& Samples = Cues[static_cast<size_t>(Voice.Cue)];
            // A one-shot that ended earlier in this buffer stays in the list, silent, until the
            // clean-up below; erasing it here would break the loop over Voices.
            if (Voice.Position >= Samples.size())
            {
                continue;
            }
            Sample += SoundGain * Voice.Gain * Samples[Voice.Position];
            ++Voice.Position;
            if (Voice.bLoop && Voice.Position >= Samples.size())
            {
                Voice.Position = 0;
            }
        }
        // Voices simply add up: three effects at full gain and peak reach 3 * 0.6 = 1.8, which is
        // cut to 1.
        Sample = std::clamp(Sample, -1.f, 1.f);
        for (int32 Channel = 0; Channel < Channels; ++Channel)
        {
            Out[Frame * Channels + Channel] = Sample;
        }
    }
    std::erase_if(Voices, [this](const FVoice& Voice)
                  { return !Voice.bLoop && Voice.Position >= Cues[static_cast<size_t>(Voice.Cue)].size(); });
}
