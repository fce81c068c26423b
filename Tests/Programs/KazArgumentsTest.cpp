/*
 * Runs the kaz program with faulty arguments and with help requests, and checks its output and
 * exit status.
 */
#include "Programs/Kaz_Process.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(Kaz_Arguments, BadArgumentsGiveOneLineAndStatusTwo)
{
    // The rows cover missing and unknown commands, a missing name, surplus words, counts that are
    // not whole numbers, durations that are negative, infinite or not numeric, and unknown options
    // or choices.
    const std::vector<std::vector<std::string>> Cases = {
        {},
        {"frobnicate"},
        {"advertise"},
        {"advertise", "x", "--players", "many"},
        {"advertise", "x", "--max", "1.5"},
        {"advertise", "x", "--for", "-1"},
        {"advertise", "x", "--for", "inf"},
        {"advertise", "x", "y"},
        {"browse", "--sort", "size"},
        {"browse", "--order", "up"},
        {"browse", "--for", "soon"},
        {"browse", "--json", "extra"},
        {"browse", "--colour"},
    };
    Expect_Refused_Arguments(Cases);
}

TEST(Kaz_Arguments, HelpNamesTheCommands)
{
    const Kaz_Result Result = Run_Kaz({"--help"});
    EXPECT_EQ(Result.Exit_Status, 0);
    // Looks only for the command names, so the help text may otherwise be reworded freely.
    for (const char* Word : {"advertise", "browse"})
    {
        EXPECT_NE(Result.Output.find(Word), std::string::npos) << Result.Output;
    }
    const Kaz_Result Browse = Run_Kaz({"browse", "--help"});
    EXPECT_EQ(Browse.Exit_Status, 0);
    EXPECT_NE(Browse.Output.find("--json"), std::string::npos) << Browse.Output;
}
