/*
 * Computes the game's effects and music as mono float samples. Each sound starts as a silent
 * FSoundBuilder buffer, has tones and noise added on top of each other, and leaves through Finish,
 * which limits the sum. Envelope shapes the layers of the effects, while the music loop computes
 * its own swell. Nothing here depends on time or outside state, so a given rate yields the same
 * samples on each call.
 */
#include "Client/Audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double TwoPi = 2.0 * std::numbers::pi;

// A small generator of its own for the noisy sounds, so that they are the same on every run and draw
// nothing from the game's seeded generators.
class FNoise
{
public:
    float Next()
    {
        // Unsigned arithmetic wraps by definition, which this generator relies on. The low 8 bits
        // are dropped because they repeat soonest; the remaining 24 map to the range from -1 up to
        // just under 1.
        State = State * 1664525u + 1013904223u;
        return static_cast<float>(State >> 8) / static_cast<float>(1u << 23) - 1.f;
    }

private:
    uint32 State = 0x4b415a21u;
};

// Attack and release ramps that start and end every sound at silence, inside an exponential decay.
float Envelope(double Time, double Length, double Attack, double Decay)
{
    // Ten milliseconds, or a quarter of a very short sound: a length of 0.02 seconds gets a
    // release of 0.005.
    const double Release = std::min(0.01, Length / 4.0);
    // Decay is the time in which the gain falls to about 37 percent; zero means a steady level.
    double Gain = Decay > 0.0 ? std::exp(-Time / Decay) : 1.0;
    // An Attack of zero never gets here, as Time is not negative, so there is no division by zero.
    if (Time < Attack)
    {
        Gain *= Time / Attack;
    }
    if (Time > Length - Release)
    {
        Gain *= std::max(0.0, (Length - Time) / Release);
    }
    return static_cast<float>(Gain);
}

// Collects the layers of one sound. The Add methods sum into the same buffer, so their order
// hardly matters, but Finish must come last because it moves the buffer out.
class FSoundBuilder
{
public:
    // The buffer has at least one sample, however short the sound; 0.16 seconds at 48000 Hz make
    // 7680.
    FSoundBuilder(int32 InRate, double Seconds)
        : Rate(InRate), Samples(static_cast<size_t>(std::max(1.0, Seconds * InRate)), 0.f)
    {
    }

    size_t Size() const { return Samples.size(); }
    double TimeOf(size_t Index) const { return static_cast<double>(Index) / Rate; }
    double Length() const { return static_cast<double>(Samples.size()) / Rate; }
    void Add(size_t Index, float Value) { Samples[Index] += Value; }

    // A tone whose frequency glides from From to To (Hz) over the sound.
    void AddGlide(double From, double To, float Level, double Attack, double Decay, bool bSquare = false)
    {
        double Phase = 0.0;
        for (size_t I = 0; I < Size(); ++I)
        {
            const double Time = TimeOf(I);
            const double Frequency = From + (To - From) * Time / Length();
            // The phase is summed step by step because the frequency changes: multiplying the
            // current frequency by the time would sweep too far. Halfway through a glide from 1900
            // to 380 Hz the tone is at 1140.
            Phase += TwoPi * Frequency / Rate;
            // The tanh flattens the sine's peaks into a square-like wave with rounded edges, which
            // sounds rougher than a sine.
            const double Wave = bSquare ? std::tanh(4.0 * std::sin(Phase)) : std::sin(Phase);
            Add(I, Level * static_cast<float>(Wave) * Envelope(Time, Length(), Attack, Decay));
        }
    }

    // A tone that sounds between Start and Start + Duration seconds.
    void AddNote(double Frequency, double Start, double Duration, float Level, double Decay)
    {
        const size_t First = static_cast<size_t>(Start * Rate);
        // Cut at the buffer's end, so a note that is too long is shortened instead of written
        // outside it.
        const size_t Last = std::min(Size(), static_cast<size_t>((Start + Duration) * Rate));
        for (size_t I = First; I < Last; ++I)
        {
            // Counted from the note's own start, so its phase and its envelope both begin at zero
            // and it enters without a click.
            const double Time = TimeOf(I) - Start;
            const double Wave =
                std::sin(TwoPi * Frequency * Time) + 0.3 * std::sin(TwoPi * 2.0 * Frequency * Time);
            Add(I, Level * static_cast<float>(Wave) * Envelope(Time, Duration, 0.004, Decay));
        }
    }

    // Noise through a one-pole low-pass; Smoothing near 1 keeps only the rumble.
    void AddNoise(float Level, double Smoothing, double Attack, double Decay, double GateHz = 0.0)
    {
        // A new generator for each call, so a layer's noise does not depend on what was made
        // before it.
        FNoise Noise;
        float Filtered = 0.f;
        for (size_t I = 0; I < Size(); ++I)
        {
            const double Time = TimeOf(I);
            // Each step keeps the Smoothing share of the old value: at 0.96 only 4 percent of the
            // new noise enters, which removes the hiss and also lowers the level.
            Filtered = static_cast<float>(Smoothing * Filtered + (1.0 - Smoothing) * Noise.Next());
            float Gate = 1.f;
            if (GateHz > 0.0)
            {
                // Crackle: the noise is let through in short bursts.
                Gate = std::sin(TwoPi * GateHz * Time) > 0.3 ? 1.f : 0.15f;
            }
            Add(I, Level * Filtered * Gate * Envelope(Time, Length(), Attack, Decay));
        }
    }

    std::vector<float> Finish()
    {
        for (float& Sample : Samples)
        {
            Sample = std::clamp(Sample, -1.f, 1.f);
        }
        return std::move(Samples);
    }

private:
    int32 Rate;
    std::vector<float> Samples;
};
} // namespace

std::vector<float> FSoundSynth::MakeCue(ESoundCue Cue) const
{
    switch (Cue)
    {
    case ESoundCue::LaserShot:
    {
        FSoundBuilder Sound(SampleRate, 0.16);
        Sound.AddGlide(1900.0, 380.0, 0.7f, 0.002, 0.06);
        return Sound.Finish();
    }
    case ESoundCue::PlasmaShot:
    {
        FSoundBuilder Sound(SampleRate, 0.32);
        Sound.AddGlide(260.0, 90.0, 0.55f, 0.01, 0.12, true);
        Sound.AddNoise(0.25f, 0.9, 0.005, 0.08);
        return Sound.Finish();
    }
    case ESoundCue::GatlingShot:
    {
        FSoundBuilder Sound(SampleRate, 0.07);
        Sound.AddNoise(0.9f, 0.35, 0.001, 0.018);
        Sound.AddGlide(180.0, 90.0, 0.4f, 0.001, 0.02);
        return Sound.Finish();
    }
    case ESoundCue::TeslaShot:
    {
        FSoundBuilder Sound(SampleRate, 0.28);
        Sound.AddNoise(0.7f, 0.2, 0.003, 0.12, 45.0);
        Sound.AddGlide(120.0, 118.0, 0.3f, 0.003, 0.12, true);
        return Sound.Finish();
    }
    case ESoundCue::Impact:
    {
        FSoundBuilder Sound(SampleRate, 0.3);
        Sound.AddNoise(1.0f, 0.96, 0.002, 0.08);
        Sound.AddGlide(90.0, 40.0, 0.5f, 0.002, 0.07);
        return Sound.Finish();
    }
    case ESoundCue::ShieldHit:
    {
        FSoundBuilder Sound(SampleRate, 0.35);
        // The three tones are not whole multiples of one another, which gives a metallic ring, and
        // the higher ones fade sooner.
        Sound.AddGlide(620.0, 600.0, 0.35f, 0.002, 0.1);
        Sound.AddGlide(933.0, 910.0, 0.25f, 0.002, 0.08);
        Sound.AddGlide(1391.0, 1370.0, 0.2f, 0.002, 0.06);
        Sound.AddNoise(0.2f, 0.5, 0.001, 0.03);
        return Sound.Finish();
    }
    case ESoundCue::Pickup:
    {
        FSoundBuilder Sound(SampleRate, 0.3);
        Sound.AddNote(660.0, 0.0, 0.12, 0.45f, 0.08);
        // Starts at 0.1 seconds, before the first note ends at 0.12, so the two overlap briefly.
        Sound.AddNote(990.0, 0.1, 0.2, 0.45f, 0.09);
        return Sound.Finish();
    }
    case ESoundCue::OutOfBoundsAlarm:
    {
        // Two tones, a quarter of a second each: looped, a siren.
        FSoundBuilder Sound(SampleRate, 0.5);
        // A decay of zero holds each tone level; only the short ramps at its ends lower it, so the
        // loop joins at silence.
        Sound.AddNote(880.0, 0.0, 0.25, 0.4f, 0.0);
        Sound.AddNote(660.0, 0.25, 0.25, 0.4f, 0.0);
        return Sound.Finish();
    }
    case ESoundCue::KillChime:
    {
        FSoundBuilder Sound(SampleRate, 0.55);
        Sound.AddNote(1046.5, 0.0, 0.3, 0.35f, 0.15);
        Sound.AddNote(1318.5, 0.09, 0.3, 0.35f, 0.15);
        // Ends at 0.18 + 0.37 = 0.55 seconds, exactly the length of the buffer.
        Sound.AddNote(1568.0, 0.18, 0.37, 0.35f, 0.18);
        return Sound.Finish();
    }
    case ESoundCue::DeathChime:
    {
        FSoundBuilder Sound(SampleRate, 0.7);
        Sound.AddNote(784.0, 0.0, 0.3, 0.35f, 0.15);
        Sound.AddNote(659.3, 0.14, 0.3, 0.35f, 0.15);
        Sound.AddNote(523.3, 0.28, 0.42, 0.35f, 0.2);
        return Sound.Finish();
    }
    }
    // A value outside the enum yields one silent sample, so the result is never empty.
    return std::vector<float>(1, 0.f);
}

std::vector<float> FSoundSynth::MakeMusicLoop() const
{
    // A minor, F, C, G: each chord swells and fades within its own two seconds, so the loop's end meets
    // its start at silence.
    constexpr double ChordSeconds = 2.1;
    const double Chords[4][4] = {{110.0, 220.0, 261.6, 329.6},
                                 {87.3, 174.6, 220.0, 261.6},
                                 {65.4, 196.0, 261.6, 329.6},
                                 {98.0, 196.0, 246.9, 293.7}};
    FSoundBuilder Sound(SampleRate, 4 * ChordSeconds);
    for (int Chord = 0; Chord < 4; ++Chord)
    {
        const size_t First = static_cast<size_t>(Chord * ChordSeconds * SampleRate);
        const size_t Last =
            std::min(Sound.Size(), static_cast<size_t>((Chord + 1) * ChordSeconds * SampleRate));
        for (size_t I = First; I < Last; ++I)
        {
            // Time restarts with each chord, so the waves begin at phase zero where the swell is
            // zero as well.
            const double Time = Sound.TimeOf(I) - Chord * ChordSeconds;
            const double Swell = std::sin(std::numbers::pi * Time / ChordSeconds);
            double Wave = 0.0;
            for (int Note = 0; Note < 4; ++Note)
            {
                // The partner of a 220 Hz note is at 220.66 Hz, so the pair beats about once in
                // 1.5 seconds.
                const double Frequency = Chords[Chord][Note];
                // A slow beat between two close partials keeps the pad alive.
                Wave +=
                    std::sin(TwoPi * Frequency * Time) + 0.4 * std::sin(TwoPi * (Frequency * 1.003) * Time);
            }
            // Squaring the swell makes it leave and reach silence gently. Four notes of at most
            // 1.4 each, times 0.12, stay below 0.68, so the limit in Finish does not cut the
            // music.
            Sound.Add(I, static_cast<float>(0.12 * Swell * Swell * Wave));
        }
    }
    return Sound.Finish();
}
