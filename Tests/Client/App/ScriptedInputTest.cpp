/*
 * Parses small text scripts and applies them to an input state frame by frame, checking held keys,
 * fresh presses and mouse movement. Scripts that cannot be read must be refused with an error
 * naming the offending line.
 */
#include "Client/App/ScriptedInput.h"

#include <gtest/gtest.h>

namespace
{
TEST(ScriptedInput, HoldsReleasesAndMovesOnTheirFrames)
{
    FScriptedInput Script;
    std::string Error;
    ASSERT_TRUE(Script.Parse("# fly, fire, look\n"
                             "0 hold W\n"
                             "2 hold Mouse1   # the button\n"
                             "2 mouse 4 -3\n"
                             "2 mouse 1 1\n"
                             "\n"
                             "5 release W\n"
                             "5 release Mouse1\n",
                             Error))
        << Error;
    FInputState Input;
    Script.Apply(0, Input);
    EXPECT_TRUE(Input.IsHeld(EGameKey::SpeedUp));
    EXPECT_TRUE(Input.WasPressed(EGameKey::SpeedUp));
    Input.NextFrame();
    // The key is still held from frame 0, but NextFrame has ended its press. Both mouse lines of
    // frame 2 add up: 4 + 1 = 5 and -3 + 1 = -2.
    Script.Apply(2, Input);
    EXPECT_TRUE(Input.IsHeld(EGameKey::SpeedUp));
    EXPECT_FALSE(Input.WasPressed(EGameKey::SpeedUp));
    EXPECT_TRUE(Input.bFireButton);
    EXPECT_FLOAT_EQ(Input.MouseX, 5.f);
    EXPECT_FLOAT_EQ(Input.MouseY, -2.f);
    Input.NextFrame();
    Script.Apply(5, Input);
    EXPECT_FALSE(Input.IsHeld(EGameKey::SpeedUp));
    EXPECT_FALSE(Input.bFireButton);
    EXPECT_FLOAT_EQ(Input.MouseX, 0.f);
}

TEST(ScriptedInput, NamesTheLineItCannotRead)
{
    for (const auto& [Text, Line] :
         {std::pair{"0 hold W\nx hold W\n", "line 2"}, std::pair{"3 hold Q\n", "line 1"},
          std::pair{"3 mouse 1\n", "line 1"}, std::pair{"-1 hold W\n", "line 1"},
          std::pair{"1 hold W extra\n", "line 1"}, std::pair{"1 jump\n", "line 1"}})
    {
        FScriptedInput Script;
        std::string Error;
        EXPECT_FALSE(Script.Parse(Text, Error)) << Text;
        EXPECT_NE(Error.find(Line), std::string::npos) << Error;
    }
}
} // namespace
