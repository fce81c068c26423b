// kaz match [options]: a whole deathmatch between bot pilots, every player on its own machine, all of
// them in this process on the in-process network. Prints the kill feed as it happens, a progress line on
// a terminal while the virtual clock runs, then the scoreboard, the wall time and the speed-up.
//   --json: the final scoreboard as JSON on standard output (the kill feed goes to standard error).
//   --quiet: no kill feed and no progress line.

#include "Commands.h"
#include "Match_Output.h"
#include "Stop_Request.h"

#include "Game/Match/MatchRunner.h"
#include "Runtime/FramePacer.h"

#include <fmt/core.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <random>

namespace
{
struct Match_Options
{
    FMatchSettings Settings;
    std::optional<uint32> Seed;
    std::optional<int32> Minutes;
    std::optional<int32> Frags;
    std::string Trace_Path;
    bool Json = false;
    bool Quiet = false;
};

int Run_Match(Match_Options& Options)
{
    FMatchSettings& Settings = Options.Settings;
    Settings.GameMinutes = Options.Minutes;
    Settings.MaxFrags = Options.Frags;
    Settings.Seed = Options.Seed ? *Options.Seed : std::random_device()();

    std::ofstream Trace;
    if (!Options.Trace_Path.empty())
    {
        Trace.open(Options.Trace_Path, std::ios::binary | std::ios::trunc);
        if (!Trace)
        {
            fmt::print(stderr, "kaz: cannot write the trace to {}\n", Options.Trace_Path);
            return 2;
        }
    }

    Install_Stop_Signals();
    Match_Output Output(Settings, Options.Json, Options.Quiet);
    FMatchRunner Runner(Settings);
    Runner.OnKill = [&Output](const FKillFeedEntry& Entry) { Output.kill(Entry); };
    Runner.OnMatchEnded = [&Output](int32 Match, const FScoreboard& Board)
    { Output.match_ended(Match, Board); };
    if (Trace.is_open())
    {
        Runner.SetTrace(&Trace);
    }

    std::string Error;
    if (!Runner.Start(Error))
    {
        fmt::print(stderr, "kaz: cannot start the match: {}\n", Error);
        return 1;
    }
    Output.started();

    using Clock = std::chrono::steady_clock;
    const auto Start = Clock::now();
    // The wall clock gives each frame its real duration; pacing only spares the CPU.
    FFramePacer Pacer(Settings.FrameSeconds);
    while (!Stop_Requested() && Runner.StepFrame())
    {
        if (Settings.bRealtime)
        {
            Pacer.WaitForFrame();
        }
        Output.progress(Runner.GetProgress(), Clock::now() - Start);
    }
    const FMatchReport Report = Runner.Finish();
    const std::chrono::duration<double> Wall = Clock::now() - Start;
    if (Trace.is_open())
    {
        Trace.flush();
        if (!Trace)
        {
            fmt::print(stderr, "kaz: the trace could not be written completely to {}\n", Options.Trace_Path);
        }
    }
    Output.finished(Report, Wall.count());
    return 0;
}
} // namespace

void Add_Match_Command(CLI::App& Program, Command_Runner& Chosen)
{
    auto Options = std::make_shared<Match_Options>();
    FMatchSettings& Settings = Options->Settings;
    CLI::App* Command = Program.add_subcommand(
        "match", "Play a deathmatch between bot pilots, every machine in this process");
    Command->add_option("--players", Settings.Players, "Players, the host's own included")
        ->capture_default_str();
    Command->add_option("--spectators", Settings.Spectators, "Spectators joining besides the players")
        ->capture_default_str();
    Command->add_option("--late", Settings.LatePlayers, "Players who join once the match has started")
        ->capture_default_str();
    Command->add_option("--time", Options->Minutes, "Match length in minutes (default: the game's, 5)");
    Command->add_option("--frags", Options->Frags, "Kill limit, 0 for none (default: the game's, 30)");
    Command->add_option("--latency", Settings.LatencyMs, "One-way latency of every link, ms")
        ->capture_default_str();
    Command->add_option("--jitter", Settings.JitterMs, "Latency varies by up to this much, ms")
        ->capture_default_str();
    Command->add_option("--loss", Settings.LossPercent, "Unreliable messages lost, percent")
        ->capture_default_str();
    Command->add_option("--seed", Options->Seed, "Seed of the whole run (default: a new one, printed)");
    Command->add_option("--matches", Settings.Matches, "Matches in a row through the restarts")
        ->capture_default_str();
    Command->add_option("--threads", Settings.Threads,
                        "Threads stepping the client machines (default: the cores, at most 8)");
    Command->add_flag("--realtime", Settings.bRealtime, "Run on the wall clock instead of the virtual clock");
    Command->add_option("--trace", Options->Trace_Path, "Write the match trace (JSON Lines) to FILE")
        ->type_name("FILE");
    Command->add_flag("--json", Options->Json, "Print the final scoreboard as JSON on standard output");
    Command->add_flag("--quiet", Options->Quiet, "No kill feed, no progress line");
    Command->callback(
        [Options, &Chosen]
        {
            FMatchSettings Checked = Options->Settings;
            Checked.GameMinutes = Options->Minutes;
            Checked.MaxFrags = Options->Frags;
            if (const std::string Problem = Checked.Check(); !Problem.empty())
            {
                throw CLI::ValidationError(Problem);
            }
            Chosen = [Options] { return Run_Match(*Options); };
        });
}
