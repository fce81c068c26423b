/*
 * Checks the sound chain in three stages: the synthesizer's raw samples, the mixer that turns
 * playing voices into stereo output, and the device that hands sound to SDL. The mixer has no
 * clock of its own here: time passes only as frames are mixed, so a test moves on by mixing a
 * tenth of a second or more and measures the loudness of what came out.
 */
#include "Client/Audio/AudioDevice.h"
#include "Client/Audio/AudioMixer.h"
#include "Client/Audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int32 Rate = 48000;

// Root mean square of the samples. It divides by their number, so the list must not be empty.
float Loudness(const std::vector<float>& Samples)
{
    double Sum = 0.0;
    for (const float Sample : Samples)
    {
        Sum += static_cast<double>(Sample) * Sample;
    }
    return static_cast<float>(std::sqrt(Sum / static_cast<double>(Samples.size())));
}

std::vector<float> MixFrames(FAudioMixer& Mixer, int32 Frames)
{
    // Filled with 9, far outside the output range, so that samples the mixer failed to overwrite
    // would show up in the loudness and range checks.
    std::vector<float> Out(static_cast<size_t>(Frames) * 2, 9.f);
    Mixer.Mix(Out.data(), Frames, 2);
    return Out;
}

TEST(SoundSynthTest, EverySoundIsAudibleBoundedAndStartsAndEndsAtSilence)
{
    const FSoundSynth Synth(Rate);
    for (int32 Cue = 0; Cue < SoundCueCount; ++Cue)
    {
        const std::vector<float> Samples = Synth.MakeCue(static_cast<ESoundCue>(Cue));
        // Longer than 960 samples (20 ms) and, below, shorter than one second.
        ASSERT_GT(Samples.size(), static_cast<size_t>(Rate / 50)) << Cue;
        EXPECT_LT(Samples.size(), static_cast<size_t>(Rate)) << Cue;
        EXPECT_GT(Loudness(Samples), 0.02f) << Cue;
        for (const float Sample : Samples)
        {
            ASSERT_LE(std::abs(Sample), 1.f) << Cue;
        }
        EXPECT_LT(std::abs(Samples.front()), 0.05f) << Cue;
        EXPECT_LT(std::abs(Samples.back()), 0.05f) << Cue;
    }
    const std::vector<float> Music = Synth.MakeMusicLoop();
    EXPECT_GT(Music.size(), static_cast<size_t>(8 * Rate));
    EXPECT_GT(Loudness(Music), 0.02f);
    // The loop's end meets its start, so repeating it does not click.
    EXPECT_LT(std::abs(Music.back() - Music.front()), 0.01f);
}

TEST(AudioMixerTest, VolumesScaleTheMusicAndTheEffectsApart)
{
    FAudioMixer Mixer(Rate);
    Mixer.SetVolumes(0, 0);
    Mixer.Play(ESoundCue::LaserShot);
    EXPECT_EQ(Loudness(MixFrames(Mixer, Rate / 10)), 0.f);

    // A new mixer for each volume, so that both measurements cover the same first tenth of the
    // shot.
    FAudioMixer Effects(Rate);
    Effects.SetVolumes(0, 100);
    Effects.Play(ESoundCue::LaserShot);
    const float Full = Loudness(MixFrames(Effects, Rate / 10));
    FAudioMixer Half(Rate);
    Half.SetVolumes(0, 50);
    Half.Play(ESoundCue::LaserShot);
    EXPECT_NEAR(Loudness(MixFrames(Half, Rate / 10)), Full / 2, Full * 0.01f);

    FAudioMixer Music(Rate);
    Music.SetVolumes(100, 0);
    // With the effects at volume 0, what is heard below can only be the music.
    Music.Play(ESoundCue::LaserShot);
    // Two seconds in, the pad has swelled; volumes out of range are clamped.
    MixFrames(Music, Rate);
    EXPECT_GT(Loudness(MixFrames(Music, Rate / 10)), 0.005f);
    Music.SetVolumes(-5, 900);
    Music.SetMusicPlaying(false);
    // The muted shot is no longer a voice either: 1.1 seconds have been mixed, and every cue is
    // shorter than one.
    EXPECT_EQ(Music.GetVoiceCount(), 0);
    EXPECT_EQ(Loudness(MixFrames(Music, Rate / 10)), 0.f);
}

TEST(AudioMixerTest, EffectsEndLoopsGoOnUntilStoppedAndVoicesAreCapped)
{
    FAudioMixer Mixer(Rate);
    Mixer.SetMusicPlaying(false);
    Mixer.Play(ESoundCue::GatlingShot);
    Mixer.SetLooping(ESoundCue::OutOfBoundsAlarm, true);
    // Asking again for a loop that already plays adds no voice: the shot and one alarm make 2.
    Mixer.SetLooping(ESoundCue::OutOfBoundsAlarm, true);
    EXPECT_EQ(Mixer.GetVoiceCount(), 2);
    // Two seconds outlast the shot, which leaves the alarm alone.
    MixFrames(Mixer, Rate * 2);
    EXPECT_EQ(Mixer.GetVoiceCount(), 1);
    EXPECT_TRUE(Mixer.IsLooping(ESoundCue::OutOfBoundsAlarm));
    EXPECT_GT(Loudness(MixFrames(Mixer, Rate / 2)), 0.01f);
    Mixer.SetLooping(ESoundCue::OutOfBoundsAlarm, false);
    EXPECT_EQ(Loudness(MixFrames(Mixer, Rate / 10)), 0.f);

    Mixer.SetLooping(ESoundCue::OutOfBoundsAlarm, true);
    // Three times as many shots as there are voices: the cap must hold without costing the alarm
    // its place.
    for (int32 Shot = 0; Shot < 3 * FAudioMixer::MaxVoices; ++Shot)
    {
        Mixer.Play(ESoundCue::GatlingShot);
    }
    EXPECT_EQ(Mixer.GetVoiceCount(), FAudioMixer::MaxVoices);
    EXPECT_TRUE(Mixer.IsLooping(ESoundCue::OutOfBoundsAlarm));
    // Many sounds at once never leave the output's range.
    for (const float Sample : MixFrames(Mixer, Rate / 20))
    {
        ASSERT_LE(std::abs(Sample), 1.f);
    }
}

TEST(AudioDeviceTest, WithoutASoundDeviceTheGameIsSilentNotInError)
{
    // A driver that does not exist: no device can open.
    setenv("SDL_AUDIODRIVER", "kaz-no-such-driver", 1);
    {
        // Created after the variable is set, because SDL chooses its driver when audio starts. The
        // block destroys this device before the next driver is named.
        FAudioDevice Silent;
        EXPECT_FALSE(Silent.IsOpen());
        // Nothing to compare: these calls only have to return without a device.
        Silent.SetVolumes(50, 50);
        Silent.Play(ESoundCue::KillChime);
        Silent.SetLooping(ESoundCue::OutOfBoundsAlarm, true);
        Silent.StopEffects();
    }
    // The dummy driver of CI and servers takes the sound and plays it nowhere.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        FAudioDevice Dummy;
        EXPECT_TRUE(Dummy.IsOpen());
        Dummy.Play(ESoundCue::PlasmaShot);
        Dummy.SetLooping(ESoundCue::OutOfBoundsAlarm, true);
        Dummy.SetVolumes(30, 30);
    }
    unsetenv("SDL_AUDIODRIVER");
}
} // namespace
