/*
 * Turns one frame of input into ship controls. FromOptions makes the sensitivities, and Map
 * combines them with the held keys, the mouse motion and the throttle kept between calls.
 */
#include "Client/Input/ControlsMapping.h"

#include "Settings/StrucOptionsData.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Settings of 50 and -50 both give 1.0, and 100 gives 2.0. Widening to 64 bits first lets the
// lowest int32 be negated without overflow.
float SensitivityOf(int32 Setting)
{
    return Setting == 0 ? 1.f : static_cast<float>(std::abs(static_cast<int64>(Setting))) / 50.f;
}
} // namespace

FControlsSettings FControlsSettings::FromOptions(const StrucOptionsData& Options)
{
    FControlsSettings Settings;
    Settings.bInvertPitch = Options.m_axeInversion;
    Settings.YawSensitivity = SensitivityOf(Options.m_axeHorizontal);
    Settings.PitchSensitivity = SensitivityOf(Options.m_axeVertical);
    return Settings;
}

FShipControls FControlsMapping::Map(const FInputState& Input, double FrameSeconds)
{
    // The floor of one millisecond keeps the mouse divisions below from dividing by zero.
    const float Seconds = static_cast<float>(std::max(FrameSeconds, 1.0 / 1000.0));
    if (Input.IsHeld(EGameKey::SpeedUp))
    {
        Throttle += ThrottleRate * Seconds;
    }
    if (Input.IsHeld(EGameKey::SlowDown))
    {
        Throttle -= ThrottleRate * Seconds;
    }
    // Clamped after both keys, so holding both cancels out even at full throttle.
    Throttle = std::clamp(Throttle, 0.f, 1.f);

    FShipControls Controls;
    Controls.Throttle = Throttle;
    // At sensitivity 1, 9 pixels in 0.01 s are 900 per second: a full turn.
    float Yaw = Input.MouseX / Seconds / FullTurnPixelsPerSecond * Settings.YawSensitivity;
    if (Input.IsHeld(EGameKey::TurnLeft))
    {
        Yaw -= 1.f;
    }
    if (Input.IsHeld(EGameKey::TurnRight))
    {
        Yaw += 1.f;
    }
    // The mouse moving up (negative Y) lifts the nose.
    float Pitch = -Input.MouseY / Seconds / FullTurnPixelsPerSecond * Settings.PitchSensitivity;
    if (Settings.bInvertPitch)
    {
        Pitch = -Pitch;
    }
    Controls.Yaw = std::clamp(Yaw, -1.f, 1.f);
    Controls.Pitch = std::clamp(Pitch, -1.f, 1.f);
    Controls.bFire = Input.bFireButton || Input.IsHeld(EGameKey::Fire);
    return Controls;
}
