/*
 * Checks the match command of kaz from outside, through its exit status, printed text, JSON and
 * trace file. Plain runs go through Run_Kaz and are read as text or JSON. The progress line is
 * checked through Run_On_Terminal, which gives the program a pseudo-terminal and collects its raw
 * bytes, and Progress_Lines, which picks the redrawn lines out of them. The shared Short_Match
 * arguments fix the seed, so exact values can be expected and two runs compared.
 */
#include "Programs/Kaz_Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <pty.h>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace
{
std::string Read_File(const std::string& Path)
{
    // A file that can't be opened gives an empty string, not an error, so callers check for
    // emptiness themselves.
    std::ifstream File(Path, std::ios::binary);
    std::ostringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

std::string Temporary_Path(const char* Name)
{
    // The process id keeps two test runs at the same time apart; within one run each file needs
    // its own Name.
    return "/tmp/kaz_match_test_" + std::to_string(getpid()) + "_" + Name;
}

// A short match: two players, one minute, over at three kills.
const std::vector<std::string> Short_Match = {"match",   "--players", "2",      "--time", "1",
                                              "--frags", "3",         "--seed", "7"};

// Arguments is taken by value, so the shared Short_Match stays unchanged.
std::vector<std::string> With(std::vector<std::string> Arguments, const std::vector<std::string>& More)
{
    Arguments.insert(Arguments.end(), More.begin(), More.end());
    return Arguments;
}

// Runs kaz with a terminal Columns wide as its standard input, output and error, and returns what it
// wrote there. Interrupt_After, when given, sends SIGINT after that long.
std::string Run_On_Terminal(const std::vector<std::string>& Arguments, unsigned short Columns,
                            std::optional<std::chrono::milliseconds> Interrupt_After = std::nullopt)
{
    int Terminal = -1, Device = -1;
    winsize Size{};
    Size.ws_col = Columns;
    Size.ws_row = 24;
    // Raw, so that what the program writes arrives as it wrote it (no "\n" made "\r\n").
    termios Raw{};
    cfmakeraw(&Raw);
    if (openpty(&Terminal, &Device, nullptr, &Raw, &Size) != 0)
    {
        // No output means no progress lines, which the callers assert against, so a failed setup
        // fails the test.
        return "";
    }
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    for (const int Handle : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    {
        posix_spawn_file_actions_adddup2(&Actions, Device, Handle);
    }
    posix_spawn_file_actions_addclose(&Actions, Terminal);
    std::vector<std::string> Words = {KAZ_PROGRAM_PATH};
    Words.insert(Words.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> Argv;
    // Argv points into the strings of Words, so Words must be complete before this loop and
    // outlive the spawn call.
    for (std::string& Word : Words)
    {
        Argv.push_back(Word.data());
    }
    Argv.push_back(nullptr);
    pid_t Child = -1;
    const bool bStarted = posix_spawn(&Child, KAZ_PROGRAM_PATH, &Actions, nullptr, Argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&Actions);
    // Reading reports the end only when no process holds the device open. If this copy stayed
    // open, the loop below would run on to its 120 second limit.
    close(Device);
    std::string Output;
    const auto Start = std::chrono::steady_clock::now();
    bool bInterrupted = false;
    while (bStarted)
    {
        const auto Elapsed = std::chrono::steady_clock::now() - Start;
        if (Interrupt_After && !bInterrupted && Elapsed >= *Interrupt_After)
        {
            // The signal goes straight to the process because raw mode turns off signal keys: a
            // Ctrl-C byte written to the terminal would interrupt nothing.
            kill(Child, SIGINT);
            bInterrupted = true;
        }
        if (Elapsed > std::chrono::seconds(120))
        {
            kill(Child, SIGKILL);
            break;
        }
        // Waiting at most 100 ms brings the loop back to the two time checks above even while the
        // program prints nothing. A timeout or an interrupted poll just tries again.
        pollfd Handle{Terminal, POLLIN, 0};
        if (poll(&Handle, 1, 100) <= 0)
        {
            continue;
        }
        char Buffer[4096];
        const ssize_t Count = read(Terminal, Buffer, sizeof(Buffer));
        if (Count <= 0)
        {
            break; // EIO once the program has closed its end
        }
        Output.append(Buffer, static_cast<size_t>(Count));
    }
    close(Terminal);
    if (bStarted)
    {
        // Reaps the child, also after SIGKILL. Its exit status is dropped, so callers can judge
        // only the output.
        waitpid(Child, nullptr, 0);
    }
    return Output;
}

// The progress lines among what a terminal was sent: each is drawn after "\r\x1b[K" and left without a
// line break (the same mark clears it before a line of the feed).
std::vector<std::string> Progress_Lines(const std::string& Output)
{
    std::vector<std::string> Lines;
    const std::string Mark = "\r\x1b[K";
    for (size_t At = Output.find(Mark); At != std::string::npos; At = Output.find(Mark, At + 1))
    {
        const size_t Begin = At + Mark.size();
        // The character that ends the text tells the two kinds apart: a feed line ends in "\n", a
        // progress line in the "\r" of the next mark or at the end of the output. This relies on
        // the raw terminal, since "\r\n" would make feed lines look like progress.
        const size_t End = Output.find_first_of("\r\n", Begin);
        if (End != std::string::npos && Output[End] == '\n')
        {
            continue;
        }
        const std::string Line =
            Output.substr(Begin, End == std::string::npos ? std::string::npos : End - Begin);
        // A mark directly followed by another only clears the line and shows nothing.
        if (!Line.empty())
        {
            Lines.push_back(Line);
        }
    }
    return Lines;
}
} // namespace

TEST(Kaz_Match, BadArgumentsGiveOneLineAndStatusTwo)
{
    // Each row has a single thing wrong, so the refusal can only come from that. "nan" is worth
    // its own row: it parses as a floating-point number, and a range test such as "less than 0" is
    // false for it.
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
    // These deaths have no killer, so they raise only the victim's count.
    const std::regex Died(R"(^\[\d\d:\d\d\] (\w+) (died|left the arena|ran out of oxygen)$)");
    // The groups are rank, name, kills, deaths and score: "  1  Ada  3  1  30" becomes Rows["Ada"]
    // = {3, 1, 30}.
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
            ++Deaths[Found[1]];
        }
        else if (std::regex_match(Line, Found, Row))
        {
            Rows[Found[2]] = {std::stoi(Found[3]), std::stoi(Found[4]), std::stoi(Found[5])};
        }
    }
    ASSERT_EQ(Rows.size(), 2u) << Result.Output;
    for (const auto& [Name, Standing] : Rows)
    {
        // A player missing from the feed is looked up as 0, so the scoreboard must show 0 as well.
        EXPECT_EQ(Standing[0], Kills[Name]) << Name;
        EXPECT_EQ(Standing[1], Deaths[Name]) << Name;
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
    const std::string First_Trace = Read_File(First_Path);
    const std::string Second_Trace = Read_File(Second_Path);
    // Removed before the first ASSERT, which would leave the test on failure and the files behind.
    std::remove(First_Path.c_str());
    std::remove(Second_Path.c_str());
    ASSERT_EQ(First.Exit_Status, 0) << First.Errors;
    ASSERT_EQ(Second.Exit_Status, 0) << Second.Errors;

    // Parsing throws on anything besides one JSON value, so no feed or other text may be mixed
    // into the output.
    const nlohmann::json Board = nlohmann::json::parse(First.Output);
    EXPECT_EQ(Board["seed"], 7);
    EXPECT_EQ(Board["completed"], true);
    EXPECT_EQ(Board["matches_played"], 1);
    ASSERT_EQ(Board["matches"].size(), 1u);
    const nlohmann::json& Players = Board["matches"][0]["players"];
    ASSERT_EQ(Players.size(), 2u);
    EXPECT_EQ(Players[0]["rank"], 1);
    // The match may also end on time, with the leader below three kills.
    EXPECT_LE(Players[0]["kills"], 3);
    // What each player did adds up to its standing, and the totals of one match are that match's.
    int32_t Shots = 0;
    for (size_t Index = 0; Index < Players.size(); ++Index)
    {
        const nlohmann::json& Player = Players[Index];
        EXPECT_TRUE(Player["score"].is_number_integer()) << Player.dump();
        int32_t Kills = 0, Deaths = 0;
        for (const auto& [Weapon, Count] : Player["kills_by_weapon"].items())
        {
            Kills += Count.get<int32_t>();
        }
        for (const auto& [Cause, Count] : Player["deaths_by_cause"].items())
        {
            Deaths += Count.get<int32_t>();
        }
        EXPECT_EQ(Kills, Player["kills"]) << Player.dump();
        EXPECT_EQ(Deaths, Player["deaths"]) << Player.dump();
        Shots += Player["shots_fired"].get<int32_t>();
        // Compared by position, so the totals must list the players in the same order as the
        // match.
        EXPECT_EQ(Board["totals"]["players"][Index]["kills"], Player["kills"]);
    }
    // Without this, a match in which nobody did anything would pass the sums above as 0 = 0.
    EXPECT_GT(Shots, 0);

    // Two empty traces would be equal too.
    ASSERT_FALSE(First_Trace.empty());
    EXPECT_TRUE(First_Trace == Second_Trace);
    // Starting at size - 2 skips the final line break. For "a\nb\n" the search finds index 1 and
    // the result is "b\n"; with a single line it finds nothing, and npos + 1 wraps to 0, which
    // takes the whole text.
    const std::string Last = First_Trace.substr(First_Trace.rfind('\n', First_Trace.size() - 2) + 1);
    const nlohmann::json Summary = nlohmann::json::parse(Last);
    EXPECT_EQ(Summary["kind"], "summary");
    EXPECT_EQ(Summary["frames"], Board["frames"]);
}

// On a terminal the progress line never wraps (it is cut to one less than the terminal's width),
// names the states as a player does, and shows with the wall clock too.
TEST(Kaz_Match, TheProgressLineFitsTheTerminal)
{
    // Matches, for example, "[00:12] match 1/1, playing, 0:48 left, 1 kill, 35.2x real time".
    // Those 62 characters fit in 80 or 200 columns but not in 30.
    const std::regex Wide_Line(
        R"(\[\d\d:\d\d\] match 1/1, (loading|warm-up|playing|post-match), \d+:\d\d left, )"
        R"(\d+ kills?, \d+\.\dx real time)");
    for (const unsigned short Columns : {30, 200})
    {
        const std::string Output = Run_On_Terminal(Short_Match, Columns);
        const std::vector<std::string> Lines = Progress_Lines(Output);
        ASSERT_FALSE(Lines.empty()) << Output;
        for (const std::string& Line : Lines)
        {
            EXPECT_LT(Line.size(), Columns) << Line;
            // At 30 columns the line is cut to 29 characters at most, so only its length can be
            // checked.
            if (Columns == 200)
            {
                EXPECT_TRUE(std::regex_match(Line, Wide_Line)) << Line;
            }
        }
    }
    // At real-time pace the match would go on far longer than the test needs, so SIGINT ends it
    // after 2.5 seconds.
    const std::string Realtime =
        Run_On_Terminal({"match", "--players", "2", "--realtime"}, 80, std::chrono::milliseconds(2500));
    const std::vector<std::string> Lines = Progress_Lines(Realtime);
    ASSERT_FALSE(Lines.empty()) << Realtime;
    EXPECT_TRUE(std::regex_match(Lines.back(), Wide_Line)) << Lines.back();
}
