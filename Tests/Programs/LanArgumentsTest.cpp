// kaz host and kaz join refuse bad arguments before anything is opened: one line, status 2.

#include "Programs/Kaz_Process.h"

#include <gtest/gtest.h>

#include <algorithm>

// Puts each bad command line through the shared refusal check, then reads the message of one
// refusal, where two options clash, more closely.
TEST(LanArguments, BadArgumentsGiveOneLineAndStatusTwo)
{
    // Some values are bad only together: --wait 5 asks for more players than --max 4 admits.
    const std::vector<std::vector<std::string>> Cases = {
        {"host", "--max", "0"},
        {"host", "--max", "17"},
        {"host", "--max", "many"},
        {"host", "--time", "0"},
        {"host", "--time", "1441"},
        {"host", "--frags", "-1"},
        {"host", "--matches", "0"},
        {"host", "--port", "70000"},
        {"host", "--port", "-1"},
        {"host", "--name", ""},
        {"host", "--bots", "-1"},
        {"host", "--bots", "16"},
        {"host", "--max", "4", "--bots", "4"},
        {"host", "--as", ""},
        {"host", "--wait", "0"},
        {"host", "--max", "4", "--wait", "5"},
        {"host", "extra"},
        {"host", "--advertise"},
        {"join", "10.0.0.1", "10.0.0.2"},
        {"join", "10.0.0.1", "--match", "KAZ"},
        {"join", "--port", "seventy"},
        {"join", "--spectator", "yes", "no"},
        {"join", "--as"},
    };
    // A host that started by mistake would be killed at Run_Kaz's 20 s deadline and give status
    // -1, not 2.
    Expect_Refused_Arguments(Cases);
}

TEST(LanArguments, BotsThatLeaveTheHostNoPlaceAreRefusedWithTheRoomThereIs)
{
    const Kaz_Result Result = Run_Kaz({"host", "--max", "4", "--bots", "4"});
    EXPECT_EQ(Result.Exit_Status, 2);
    // The host's player takes one of the 4 places, leaving 4 - 1 = 3 for bots; only this part of
    // the line is compared.
    EXPECT_NE(
        Result.Errors.find("--bots 4 leaves no room for the host's own player: at most 3 bots with --max 4"),
        std::string::npos)
        << Result.Errors;
}
