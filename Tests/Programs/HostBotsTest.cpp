// kaz host --bots: bot pilots that join the host from its own process over UDP on loopback, so one
// process plays a whole LAN match, through its restart, and stops with everyone leaving cleanly.

#include "Programs/Kaz_Process.h"
#include "Support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace
{
using namespace std::chrono_literals;

// Each printed board ("Match N over:", a header, then a "RANK NAME KILLS DEATHS SCORE" row per player up
// to a blank line): its players' kills, by name.
std::vector<std::map<std::string, int>> Read_Boards(const std::string& Output)
{
    std::vector<std::map<std::string, int>> Boards;
    std::istringstream Lines(Output);
    bool bInBoard = false;
    for (std::string Line; std::getline(Lines, Line);)
    {
        if (Line.rfind("Match ", 0) == 0 && Line.find(" over:") != std::string::npos)
        {
            Boards.emplace_back();
            bInBoard = true;
            continue;
        }
        bInBoard = bInBoard && !Line.empty();
        std::istringstream Words(Line);
        int Rank = 0, Kills = 0, Deaths = 0, Score = 0;
        std::string Name;
        if (bInBoard && Words >> Rank >> Name >> Kills >> Deaths >> Score)
        {
            Boards.back()[Name] = Kills;
        }
    }
    return Boards;
}
} // namespace

TEST(HostBots, ThreeBotsFillTheMatchScoreAndFollowTheHostThroughTheRestart)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    // Two short matches (the kill limit ends each one), so the second is played after the map's reload.
    const Kaz_Result Result = Run_Kaz(
        {"host", "--bots", "3", "--frags", "4", "--matches", "2", "--port", "0", "--no-advertise"}, 300s);
    ASSERT_EQ(Result.Exit_Status, 0) << Result.Output << Result.Errors;
    EXPECT_EQ(Result.Errors, "");
    EXPECT_NE(Result.Output.find("kaz: host stopped after 2 matches"), std::string::npos) << Result.Output;

    const std::vector<std::map<std::string, int>> Boards = Read_Boards(Result.Output);
    ASSERT_EQ(Boards.size(), 2u) << Result.Output;
    int Bot_Kills = 0;
    for (const std::map<std::string, int>& Board : Boards)
    {
        // The host's own player and the bots, named by their places as in a bot match.
        const std::vector<std::string> Names = {"Bravo", "Charlie", "Delta", "Host"};
        std::vector<std::string> Listed;
        for (const auto& [Name, Kills] : Board)
        {
            Listed.push_back(Name);
            Bot_Kills += Name == "Host" ? 0 : Kills;
        }
        EXPECT_EQ(Listed, Names) << Result.Output;
    }
    EXPECT_GT(Bot_Kills, 0) << Result.Output;
}
