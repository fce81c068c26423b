/*
 * Checks how one frame of keys and mouse movement becomes ship controls, and how the stored
 * options become sensitivities. The table of cases runs through one parameterised test that builds
 * a fresh FControlsMapping each time, so no case sees the throttle left by another. The throttle
 * test does the opposite and keeps one mapping over many frames, because the mapping remembers its
 * throttle between calls to Map. Turning follows the speed of the mouse, so the frame time counts
 * as much as the pixels.
 */
#include "Client/Input/ControlsMapping.h"

#include "Settings/StrucOptionsData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double Frame = 1.0 / 60.0;

// The braces of a case fill these fields in order: Settings takes inversion, yaw sensitivity and
// pitch sensitivity; Expected takes throttle, yaw, pitch and fire.
struct FMappingCase
{
    const char* Name;
    std::vector<EGameKey> Held;
    bool bFireButton;
    float MouseX;
    float MouseY;
    FControlsSettings Settings;
    FShipControls Expected;
};

// GoogleTest finds this function by its argument type and prints the case's name when a test
// fails, where it would otherwise dump the bytes of the struct.
void PrintTo(const FMappingCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

class ControlsMappingTest : public testing::TestWithParam<FMappingCase>
{
};

TEST_P(ControlsMappingTest, OneFrameOfInputGivesTheseControls)
{
    const FMappingCase& Case = GetParam();
    FInputState Input;
    for (EGameKey Key : Case.Held)
    {
        Input.Press(Key);
    }
    Input.bFireButton = Case.bFireButton;
    Input.MouseX = Case.MouseX;
    Input.MouseY = Case.MouseY;
    FControlsMapping Mapping(Case.Settings);
    const FShipControls Controls = Mapping.Map(Input, Frame);
    EXPECT_NEAR(Controls.Throttle, Case.Expected.Throttle, 1e-4f);
    EXPECT_NEAR(Controls.Yaw, Case.Expected.Yaw, 1e-4f);
    EXPECT_NEAR(Controls.Pitch, Case.Expected.Pitch, 1e-4f);
    EXPECT_EQ(Controls.bFire, Case.Expected.bFire);
}

// 15 pixels in a 60th of a second is 900 pixels a second: the fastest turn at sensitivity 1.
constexpr float FullTurn = 15.f;

// Half of FullTurn is 7.5 pixels in a frame, or 450 pixels a second, hence 0.5. A quarter gives
// 0.25 before sensitivity: times 2 it is a yaw of 0.5, times 0.5 a pitch of 0.125. Mouse Y grows
// downwards, so moving down gives a negative pitch unless the pitch is inverted.
INSTANTIATE_TEST_SUITE_P(
    Mapping, ControlsMappingTest,
    testing::Values(
        FMappingCase{"Nothing", {}, false, 0.f, 0.f, {}, {}},
        FMappingCase{"MouseRightYawsRight", {}, false, FullTurn / 2.f, 0.f, {}, {0.f, 0.5f, 0.f, false}},
        FMappingCase{"MouseUpLiftsTheNose", {}, false, 0.f, -FullTurn / 2.f, {}, {0.f, 0.f, 0.5f, false}},
        FMappingCase{
            "InvertedPitch", {}, false, 0.f, -FullTurn / 2.f, {true, 1.f, 1.f}, {0.f, 0.f, -0.5f, false}},
        FMappingCase{"SensitivityScalesEachAxis",
                     {},
                     false,
                     FullTurn / 4.f,
                     FullTurn / 4.f,
                     {false, 2.f, 0.5f},
                     {0.f, 0.5f, -0.125f, false}},
        FMappingCase{"FastMouseClampsAtTheFastestTurn",
                     {},
                     false,
                     10.f * FullTurn,
                     10.f * FullTurn,
                     {},
                     {0.f, 1.f, -1.f, false}},
        FMappingCase{"AAndDTurn", {EGameKey::TurnLeft}, false, 0.f, 0.f, {}, {0.f, -1.f, 0.f, false}},
        FMappingCase{"SpaceFires", {EGameKey::Fire}, false, 0.f, 0.f, {}, {0.f, 0.f, 0.f, true}},
        FMappingCase{"LeftButtonFires", {}, true, 0.f, 0.f, {}, {0.f, 0.f, 0.f, true}},
        FMappingCase{"WRaisesTheThrottle",
                     {EGameKey::SpeedUp},
                     false,
                     0.f,
                     0.f,
                     {},
                     {static_cast<float>(FControlsMapping::ThrottleRate * Frame), 0.f, 0.f, false}}));

TEST(ControlsMapping, TheThrottleStaysWhereItWasLeftWithinItsRange)
{
    FControlsMapping Mapping;
    FInputState Input;
    Input.Press(EGameKey::SpeedUp);
    // 600 frames are ten seconds of holding the key, more than enough to reach the upper limit of
    // 1.
    for (int Step = 0; Step < 600; ++Step)
    {
        Mapping.Map(Input, Frame);
    }
    EXPECT_FLOAT_EQ(Mapping.GetThrottle(), 1.f);
    Input.Release(EGameKey::SpeedUp);
    EXPECT_FLOAT_EQ(Mapping.Map(Input, Frame).Throttle, 1.f);
    Input.Press(EGameKey::SlowDown);
    // Half a second takes the throttle from 1 to 0.6, which is 0.8 a second. Ten more seconds at
    // that rate would end far below zero, so the next call tests the lower limit.
    Mapping.Map(Input, 0.5);
    EXPECT_NEAR(Mapping.GetThrottle(), 0.6f, 1e-5f);
    Mapping.Map(Input, 10.0);
    EXPECT_FLOAT_EQ(Mapping.GetThrottle(), 0.f);
}

TEST(ControlsMapping, SettingsComeFromTheOptionsAxes)
{
    struct FCase
    {
        bool bInversion;
        int32 Vertical;
        int32 Horizontal;
        FControlsSettings Expected;
    };
    // 0 is a file never written: the default sensitivity.
    for (const FCase& Case : {FCase{false, 0, 0, {false, 1.f, 1.f}}, FCase{true, 100, 25, {true, 0.5f, 2.f}},
                              FCase{false, -50, 75, {false, 1.5f, 1.f}}})
    {
        StrucOptionsData Options;
        Options.m_axeInversion = Case.bInversion;
        Options.m_axeVertical = Case.Vertical;
        Options.m_axeHorizontal = Case.Horizontal;
        // A positive axis value is divided by 50: 25 gives 0.5 and 100 gives 2. Both 0 and -50
        // give 1 instead. The horizontal axis feeds yaw, the vertical one pitch.
        const FControlsSettings Settings = FControlsSettings::FromOptions(Options);
        EXPECT_EQ(Settings.bInvertPitch, Case.Expected.bInvertPitch);
        EXPECT_FLOAT_EQ(Settings.YawSensitivity, Case.Expected.YawSensitivity) << Case.Horizontal;
        EXPECT_FLOAT_EQ(Settings.PitchSensitivity, Case.Expected.PitchSensitivity) << Case.Vertical;
    }
}
} // namespace
