#include "Programs/Kaz_Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <thread>

TEST(Kaz_Arguments, BadArgumentsGiveOneLineAndStatusTwo)
{
    const std::vector<std::vector<std::string>> Cases = {
        {},
        {"frobnicate"},
        {"--verbose"},
        {"help", "frobnicate"},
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

// What the one line says: a mistyped command or option is named with the nearest one there is, and
// an announcement that could not go out is refused before anything is sent.
TEST(Kaz_Arguments, TheLineSaysWhatIsWrong)
{
    struct FCase
    {
        std::vector<std::string> Arguments;
        std::string Line;
    };
    const FCase Cases[] = {
        {{"matc"}, "kaz: unknown command 'matc'; did you mean 'match'?"},
        {{"--verbose", "brwose"}, "kaz: unknown command 'brwose'; did you mean 'browse'?"},
        {{"frobnicate"}, "kaz: unknown command 'frobnicate' (see kaz help)"},
        {{"\x1b[2J"}, "kaz: unknown command '\\x1b[2J' (see kaz help)"},
        {{"browse", "--for", "\x1b[2J"},
         "kaz: --for: must be a number of seconds, 0 or more: \\x1b[2J (see kaz help browse)"},
        {{"help", "hots"}, "kaz: unknown command 'hots'; did you mean 'host'?"},
        {{"match", "--player", "3"}, "kaz: unknown option '--player' for 'match'; did you mean '--players'?"},
        {{"browse", "--jsno"}, "kaz: unknown option '--jsno' for 'browse'; did you mean '--json'?"},
        {{"browse", "--colour"}, "kaz: unknown option '--colour' for 'browse' (see kaz help browse)"},
        {{"advertise", ""}, "kaz: the match name must not be empty (see kaz help advertise)"},
        {{"advertise", "x", "--players", "-1"},
         "kaz: --players must be 0 to --max (16) (see kaz help advertise)"},
        {{"advertise", "x", "--players", "5", "--max", "4"},
         "kaz: --players must be 0 to --max (4) (see kaz help advertise)"},
        {{"advertise", "x", "--max", "0"}, "kaz: --max must be at least 1 (see kaz help advertise)"},
        // 18 bytes of beacon around the name, in a datagram of at most 65507.
        {{"advertise", std::string(65490, 'x')},
         "kaz: the match name is too long for one beacon: 65490 bytes, at most 65489 (see kaz help "
         "advertise)"},
        {{"host", "--max", "17"}, "kaz: --max must be between 1 and 16 (see kaz help host)"},
    };
    for (const FCase& Case : Cases)
    {
        const Kaz_Result Result = Run_Kaz(Case.Arguments);
        EXPECT_EQ(Result.Exit_Status, 2) << Case.Line;
        EXPECT_EQ(Result.Errors, Case.Line + "\n");
    }
}

TEST(Kaz_Arguments, VersionAndHelp)
{
    const Kaz_Result Version = Run_Kaz({"--version"});
    EXPECT_EQ(Version.Exit_Status, 0);
    EXPECT_TRUE(std::regex_match(Version.Output, std::regex("kaz \\d+\\.\\d+\\.\\d+\n"))) << Version.Output;

    const Kaz_Result Help = Run_Kaz({"help"});
    EXPECT_EQ(Help.Exit_Status, 0);
    EXPECT_EQ(Help.Output, Run_Kaz({"--help"}).Output);
    for (const char* Word :
         {"match", "host", "join", "advertise", "browse", "help", "--version", "--verbose"})
    {
        EXPECT_NE(Help.Output.find(Word), std::string::npos) << Word << " in:\n" << Help.Output;
    }

    // A command's help is the same asked either way, and shows the limits of its options.
    const Kaz_Result Match = Run_Kaz({"help", "match"});
    EXPECT_EQ(Match.Exit_Status, 0);
    EXPECT_EQ(Match.Output, Run_Kaz({"match", "--help"}).Output);
    for (const char* Limit : {"Usage: kaz match", "1 to 16", "0 to 8", "one less than --players", "1 to 1440",
                              "0 to 10000 ms", "0 to 100 percent"})
    {
        EXPECT_NE(Match.Output.find(Limit), std::string::npos) << Limit << " in:\n" << Match.Output;
    }
    EXPECT_NE(Run_Kaz({"help", "host"}).Output.find("1 to 16"), std::string::npos);
}

// A job cut short by a signal exits as the shell expects of that signal; the feed so far and the
// standing are still printed.
TEST(Kaz_Arguments, InterruptedJobsExitWithTheSignalsStatus)
{
    for (const auto& [Signal, Status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}})
    {
        Kaz_Process Match({"match", "--players", "2", "--realtime", "--quiet"});
        ASSERT_TRUE(Match.started());
        std::this_thread::sleep_for(std::chrono::seconds(2));
        Match.signal(Signal);
        const Kaz_Result Result = Match.wait(std::chrono::seconds(20));
        EXPECT_EQ(Result.Exit_Status, Status) << Result.Errors;
        EXPECT_NE(Result.Output.find("Stopped before the end"), std::string::npos) << Result.Output;
    }
}

// A socket error is one line without a source path; --verbose adds the place, on the same line. The
// sends fail for real: kaz runs in a network namespace of its own whose loopback is down, so no
// packet can leave it.
TEST(Kaz_Arguments, SocketErrorsAreOneLineAndNameTheSourceOnlyWhenVerbose)
{
    const std::regex Plain(R"(kaz: socket error: [^\n]+ \(Error #\d+\))");
    const std::regex Verbose(R"(kaz: socket error: [^\n]+ \(Error #\d+\) at [^\n]+\.cpp:\d+)");
    for (const bool bVerbose : {false, true})
    {
        std::vector<std::string> Arguments = {"advertise", "Unheard", "--for", "2.5"};
        if (bVerbose)
        {
            Arguments.insert(Arguments.begin(), "--verbose");
        }
        Kaz_Process Advertiser(Arguments, {"/usr/bin/unshare", "--net"});
        ASSERT_TRUE(Advertiser.started());
        const Kaz_Result Result = Advertiser.wait(std::chrono::seconds(20));
        if (Result.Errors.find("unshare:") != std::string::npos)
        {
            GTEST_SKIP() << "no network namespace here: " << Result.Errors;
        }
        std::istringstream Lines(Result.Errors);
        int Reports = 0;
        for (std::string Line; std::getline(Lines, Line); ++Reports)
        {
            EXPECT_TRUE(std::regex_match(Line, bVerbose ? Verbose : Plain)) << Line;
        }
        EXPECT_GT(Reports, 0) << "the send to an unreachable group was not reported";
    }
}
