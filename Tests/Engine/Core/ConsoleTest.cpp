/*
 * Exercises console variables and commands on a machine that the fixture creates and makes current
 * for the test. Names are matched without regard to case, and values set on one machine are not
 * seen on another. Exec takes a typed line and either runs a command with its arguments or sets or
 * shows a variable, returning false when the line names neither.
 */
#include "Core/ConsoleManager.h"
#include "Core/Log.h"
#include "Core/MachineContext.h"

#include <gtest/gtest.h>

namespace
{
class ConsoleTest : public testing::Test
{
protected:
    // The order of these members matters: the machine must exist before the scope makes it
    // current, and the console is fetched while that scope is active. Destruction runs in reverse.
    FMachineContext Machine{"host"};
    FMachineScope Scope{Machine};
    IConsoleManager& Console = IConsoleManager::Get();
};
} // namespace

TEST_F(ConsoleTest, ResolutionQualityDefaultsToOneHundredPerMachine)
{
    IConsoleVariable* Quality = Console.FindConsoleVariable("sg.ResolutionQuality");
    ASSERT_NE(Quality, nullptr);
    EXPECT_EQ(Quality->GetType(), EConsoleVariableType::Float);
    EXPECT_EQ(Quality->GetFloat(), 100.0f);
    EXPECT_EQ(Console.FindConsoleVariable("SG.RESOLUTIONQUALITY"), Quality);
    EXPECT_EQ(Console.FindConsoleVariable(FString("Sg.ResolutionQuality")), Quality);
    // Near misses, such as a prefix, a longer name, an empty name and an accented spelling, must
    // not find the variable.
    for (const char* Other : {"sg.Unknown", "sg.Resolution", "sg.ResolutionQualityX", "", "sg.Résolution"})
    {
        EXPECT_EQ(Console.FindConsoleVariable(Other), nullptr) << Other;
    }

    // Changed before the client exists, so a value shared between machines would show up as 50
    // there.
    Quality->Set(50.0f);
    {
        FMachineContext Client("client1");
        FMachineScope ClientScope(Client);
        EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable("sg.ResolutionQuality")->GetFloat(), 100.0f);
    }
    EXPECT_EQ(Quality->GetFloat(), 50.0f);
}

TEST_F(ConsoleTest, RegisteringAgainKeepsTheVariableAndItsValue)
{
    IConsoleVariable& Speed = Console.RegisterConsoleVariable("kaz.Speed", 3, "test");
    Speed.Set(7);
    // The second registration returns the existing variable, so references taken earlier stay
    // valid; its default of 1 does not replace the 7 already set.
    IConsoleVariable& Again = Console.RegisterConsoleVariable("KAZ.speed", 1, "other");
    EXPECT_EQ(&Again, &Speed);
    EXPECT_EQ(Again.GetInt(), 7);
}

TEST_F(ConsoleTest, ValuesConvertBetweenTypes)
{
    struct FCase
    {
        IConsoleVariable Variable;
        const char* Text;
        int32 Int;
        float Float;
        bool Bool;
        const char* String;
    };
    // The default value fixes the type of a variable, and the text is converted to that type
    // before the getters convert it further. An int variable given "-12abc" holds -12 and prints
    // "-12", while a string variable keeps " 42 ships" whole and still reads as 42. As an int,
    // 1e10 is clamped to 2147483647.
    FCase Cases[] = {
        {IConsoleVariable("f", 0.0f, ""), "62.5", 62, 62.5f, true, "62.5"},
        {IConsoleVariable("f", 0.0f, ""), "1e10", 2147483647, 1e10f, true, "1e+10"},
        {IConsoleVariable("i", 0, ""), "-12abc", -12, -12.0f, true, "-12"},
        {IConsoleVariable("i", 0, ""), "abc", 0, 0.0f, false, "0"},
        {IConsoleVariable("b", false, ""), "Yes", 1, 1.0f, true, "true"},
        {IConsoleVariable("b", true, ""), "off", 0, 0.0f, false, "false"},
        {IConsoleVariable("s", FString(), ""), " 42 ships", 42, 42.0f, true, " 42 ships"},
    };
    for (FCase& Case : Cases)
    {
        Case.Variable.Set(Case.Text);
        EXPECT_EQ(Case.Variable.GetInt(), Case.Int) << Case.Text;
        EXPECT_EQ(Case.Variable.GetFloat(), Case.Float) << Case.Text;
        EXPECT_EQ(Case.Variable.GetBool(), Case.Bool) << Case.Text;
        EXPECT_EQ(Case.Variable.GetString(), FString(Case.String)) << Case.Text;
    }
}

TEST_F(ConsoleTest, ExecRunsTheNamedCommandWithItsArguments)
{
    int32 Calls = 0;
    TArray<FString> Received;
    Console.RegisterConsoleCommand(
        "FinishMatch",
        [&](const TArray<FString>& Arguments)
        {
            ++Calls;
            Received = Arguments;
        },
        "Ends the running match");

    EXPECT_TRUE(Console.Exec("FinishMatch"));
    // Blanks and tabs separate words and are dropped at both ends, so the handler receives "now"
    // and "please" without the command's name.
    EXPECT_TRUE(Console.Exec("  finishmatch now\tplease "));
    EXPECT_EQ(Calls, 2);
    EXPECT_EQ(Received, (TArray<FString>{"now", "please"}));

    EXPECT_FALSE(Console.Exec("FinishMatchNow"));
    EXPECT_FALSE(Console.Exec(""));
    EXPECT_FALSE(Console.Exec("   "));

    Console.UnregisterConsoleCommand("FINISHMATCH");
    EXPECT_FALSE(Console.IsConsoleCommandRegistered("FinishMatch"));
    EXPECT_FALSE(Console.Exec("FinishMatch"));
    EXPECT_EQ(Calls, 2);
}

TEST_F(ConsoleTest, HandlerMayUnregisterItsOwnCommand)
{
    int32 Calls = 0;
    Console.RegisterConsoleCommand(
        "Once",
        [&](const TArray<FString>&)
        {
            ++Calls;
            // The handler removes its own entry while Exec is still running it, so the function
            // object has to stay alive until the call returns.
            Console.UnregisterConsoleCommand("Once");
        },
        "");
    EXPECT_TRUE(Console.Exec("Once"));
    EXPECT_FALSE(Console.Exec("Once"));
    EXPECT_EQ(Calls, 1);
}

TEST_F(ConsoleTest, ExecSetsAndShowsVariables)
{
    EXPECT_TRUE(Console.Exec("sg.ResolutionQuality 50"));
    EXPECT_EQ(Console.FindConsoleVariable("sg.ResolutionQuality")->GetFloat(), 50.0f);
    // A variable's name on its own counts as handled and leaves the value at 50.
    EXPECT_TRUE(Console.Exec("sg.resolutionquality"));
    EXPECT_EQ(Console.FindConsoleVariable("sg.ResolutionQuality")->GetFloat(), 50.0f);
#if KAZ_DEVELOPMENT
    EXPECT_TRUE(FLog::HasLine("IConsoleManager::Exec sg.ResolutionQuality = 50"));
#endif
}
