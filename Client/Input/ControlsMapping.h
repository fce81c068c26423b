#pragma once
// FControlsMapping: turns the keyboard and the mouse into the ship's controls (FShipControls, the path
// the bots fly by too). The mouse turns the ship: its motion per second, scaled by the sensitivity, is
// the share of the fastest turn (moving it up pitches the nose up unless the axis is inverted). W and S
// raise and lower the throttle, which stays where it was left; A and D turn left and right; the left
// button or Space fires.
//
// Sensitivities come from the options file's axis settings: 0 (a file never written) is the default
// 1.0, any other value N is N / 50; negative values are taken as their size.

#include "Client/Input/InputState.h"
#include "Content/Ships/ShipControls.h"

struct StrucOptionsData;

struct FControlsSettings
{
    bool bInvertPitch = false;
    float YawSensitivity = 1.f;
    float PitchSensitivity = 1.f;

    static FControlsSettings FromOptions(const StrucOptionsData& Options);
};

class FControlsMapping
{
public:
    // Mouse pixels per second that ask for the fastest turn at sensitivity 1.
    static constexpr float FullTurnPixelsPerSecond = 900.f;
    // Throttle change per second while W or S is held.
    static constexpr float ThrottleRate = 0.8f;

    explicit FControlsMapping(const FControlsSettings& InSettings = FControlsSettings())
        : Settings(InSettings)
    {
    }

    // The controls for a drawn frame of FrameSeconds.
    FShipControls Map(const FInputState& Input, double FrameSeconds);
    float GetThrottle() const { return Throttle; }
    // New sensitivities and inversion, the throttle kept.
    void SetSettings(const FControlsSettings& InSettings) { Settings = InSettings; }
    // Back to standstill (after a death, a new map).
    void Reset() { Throttle = 0.f; }

private:
    FControlsSettings Settings;
    float Throttle = 0.f;
};
