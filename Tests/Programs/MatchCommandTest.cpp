/*
 * Runs `kaz match` and judges it by exit status, printed text and trace file. Two tests share one
 * short seeded match and extend its arguments for each run. One rebuilds the score from the kill
 * feed and compares it with the printed scoreboard; the other plays the same seed twice and
 * expects identical traces. Refused arguments are checked separately.
 */
#include "Programs/Kaz_Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace
{
// A file that cannot be opened yields an empty string, not an error, so callers must check for
// emptiness themselves.
std::string Read_File(const std::string& Path)
{
    std::ifstream File(Path, std::ios::binary);
    std::ostringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

// The process id keeps test processes running at the same time apart; Name separates the files
// within one process.
std::string Temporary_Path(const char* Name)
{
    return "/tmp/kaz_match_test_" + std::to_string(getpid()) + "_" + Name;
}

// A short match: two players, one minute, over at three kills.
const std::vector<std::string> Short_Match = {"match",   "--players", "2",      "--time", "1",
                                              "--frags", "3",         "--seed", "7"};

// Arguments is taken by value, so the shared Short_Match stays as it was for the next run.
std::vector<std::string> With(std::vector<std::string> Arguments, const std::vector<std::string>& More)
{
    Arguments.insert(Arguments.end(), More.begin(), More.end());
    return Arguments;
}
} // namespace

TEST(Kaz_Match, BadArgumentsGiveOneLineAndStatusTwo)
{
    // The "nan" row matters because a floating-point parser may accept that word as a number. The
    // last row is well formed, but its trace file cannot be created, and that too must end in
    // status 2.
    const std::vector<std::vector<std::string>> Cases = {
        {"match", "--players", "0"},
        {"match", "--players", "17"},
        {"match", "--players", "many"},
        {"match", "--late", "4"},
        {"match", "--spectators", "9"},
        {"match", "--time", "0"},
        {"match", "--frags", "-1"},
        {"match", "--loss", "101"},
        {"match", "--latency", "-5"},
        {"match", "--jitter", "nan"},
        {"match", "--matches", "0"},
        {"match", "--seed", "-1"},
        {"match", "--seed", "soon"},
        {"match", "extra"},
        {"match", "--trace"},
        {"match", "--colour"},
        {"match", "--trace", "/nonexistent/dir/trace.jsonl"},
    };
    Expect_Refused_Arguments(Cases);
}

TEST(Kaz_Match, PrintsTheKillFeedThenAScoreboardThatAgreesWithIt)
{
    const Kaz_Result Result = Run_Kaz(Short_Match, std::chrono::seconds(120));
    ASSERT_EQ(Result.Exit_Status, 0) << Result.Errors;
    EXPECT_NE(Result.Output.find("seed 7"), std::string::npos) << Result.Output;
    EXPECT_NE(Result.Output.find("x real time. Seed 7."), std::string::npos) << Result.Output;

    // Every death is one line of the feed; the names are the scoreboard's.
    const std::regex Kill(R"(^\[\d\d:\d\d\] (\w+) killed (\w+) with (laser|plasma|gatling|tesla)$)");
    const std::regex Died(R"(^\[\d\d:\d\d\] (\w+) died$)");
    // The captures are rank, name, kills, deaths and score. A heading cannot match, since the
    // first column must be digits.
    const std::regex Row(R"(^ +(\d+)  (\w+) +(\d+) +(\d+) +(\d+)$)");
    std::map<std::string, int> Kills, Deaths;
    std::map<std::string, std::vector<int>> Rows;
    std::istringstream Lines(Result.Output);
    for (std::string Line; std::getline(Lines, Line);)
    {
        std::smatch Found;
        if (std::regex_match(Line, Found, Kill))
        {
            ++Kills[Found[1]];
            ++Deaths[Found[2]];
        }
        else if (std::regex_match(Line, Found, Died))
        {
            // A death without a killer counts for the victim alone, so total deaths may exceed
            // total kills.
            ++Deaths[Found[1]];
        }
        else if (std::regex_match(Line, Found, Row))
        {
            Rows[Found[2]] = {std::stoi(Found[3]), std::stoi(Found[4]), std::stoi(Found[5])};
        }
    }
    // Stops here when no rows were recognised; the loop below would otherwise pass without
    // comparing anything.
    ASSERT_EQ(Rows.size(), 2u) << Result.Output;
    for (const auto& [Name, Standing] : Rows)
    {
        // Indexing the map creates a 0 for a player the feed never named as killer, which is what
        // that player's row must show.
        EXPECT_EQ(Standing[0], Kills[Name]) << Name;
        EXPECT_EQ(Standing[1], Deaths[Name]) << Name;
        // Each kill is worth ten points: 3 kills must show a score of 30.
        EXPECT_EQ(Standing[2], 10 * Kills[Name]) << Name;
    }

    const Kaz_Result Quiet = Run_Kaz(With(Short_Match, {"--quiet"}), std::chrono::seconds(120));
    EXPECT_EQ(Quiet.Exit_Status, 0);
    EXPECT_EQ(Quiet.Output.find(" killed "), std::string::npos) << Quiet.Output;
    EXPECT_NE(Quiet.Output.find("RANK"), std::string::npos) << Quiet.Output;
}

TEST(Kaz_Match, JsonScoreboardAndTheSameTraceForTheSameSeed)
{
    const std::string First_Path = Temporary_Path("first.jsonl");
    const std::string Second_Path = Temporary_Path("second.jsonl");
    const Kaz_Result First =
        Run_Kaz(With(Short_Match, {"--json", "--trace", First_Path}), std::chrono::seconds(120));
    const Kaz_Result Second =
        Run_Kaz(With(Short_Match, {"--json", "--trace", Second_Path}), std::chrono::seconds(120));
    // Both traces are read and their files removed before the first assertion, because a failed
    // ASSERT returns at once and would leave them in /tmp.
    const std::string First_Trace = Read_File(First_Path);
    const std::string Second_Trace = Read_File(Second_Path);
    std::remove(First_Path.c_str());
    std::remove(Second_Path.c_str());
    ASSERT_EQ(First.Exit_Status, 0) << First.Errors;
    ASSERT_EQ(Second.Exit_Status, 0) << Second.Errors;

    const nlohmann::json Board = nlohmann::json::parse(First.Output);
    EXPECT_EQ(Board["seed"], 7);
    EXPECT_EQ(Board["completed"], true);
    EXPECT_EQ(Board["matches_played"], 1);
    ASSERT_EQ(Board["players"].size(), 2u);
    EXPECT_EQ(Board["players"][0]["rank"], 1);
    // The match ends at three kills, so even the leader cannot have more.
    EXPECT_LE(Board["players"][0]["m_Kill"], 3);

    // Two empty traces would compare equal, so this has to hold before the comparison means
    // anything.
    ASSERT_FALSE(First_Trace.empty());
    // A plain boolean comparison keeps a failure from printing both whole traces.
    EXPECT_TRUE(First_Trace == Second_Trace);
    // The search starts at the second-to-last character to step over the closing newline. For
    // "a\nb\n" (size 4) it starts at 2, finds the newline at 1 and takes "b\n" from 2.
    const std::string Last = First_Trace.substr(First_Trace.rfind('\n', First_Trace.size() - 2) + 1);
    const nlohmann::json Summary = nlohmann::json::parse(Last);
    EXPECT_EQ(Summary["kind"], "summary");
    EXPECT_EQ(Summary["frames"], Board["frames"]);
}
