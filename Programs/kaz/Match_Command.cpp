// kaz match [options]: a whole deathmatch between bot pilots, every player on its own machine, all of
// them in this process on the in-process network. Prints the kill feed as it happens, a progress line on
// a terminal while the virtual clock runs, then the scoreboard, the wall time and the speed-up.
//   --json: the run as JSON on standard output (the kill feed goes to standard error).
//   --quiet: no kill feed and no progress line.

#include "Commands.h"
#include "Exit_Status.h"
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
// Filled by the parser and then handed to Run_Match. Seed, Minutes and Frags are optional so that
// an option left out stays distinct from one given as 0: --frags 0 asks for no kill limit, while
// no --frags keeps the game's own.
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

// Runs in a fixed order: settle the settings, open the trace, start the runner, step frames until
// the end or a stop, then report. The reference into Options means that the values settled here
// are written back to it.
int Run_Match(Match_Options& Options)
{
    FMatchSettings& Settings = Options.Settings;
    Settings.GameMinutes = Options.Minutes;
    Settings.MaxFrags = Options.Frags;
    // The drawn seed is stored in the settings, so the number printed is the one the run used and
    // can be given back with --seed. The test is for presence, so --seed 0 counts as a seed.
    Settings.Seed = Options.Seed ? *Options.Seed : std::random_device()();

    std::ofstream Trace;
    if (!Options.Trace_Path.empty())
    {
        // Opened before any match work, so a path that cannot be written ends the command at once.
        // An existing file is emptied here, even if the match then fails to start.
        Trace.open(Options.Trace_Path, std::ios::binary | std::ios::trunc);
        if (!Trace)
        {
            fmt::print(stderr, "kaz: cannot write the trace to {}\n", Options.Trace_Path);
            return Exit_Status::Bad_Arguments;
        }
    }

    // From here on Ctrl-C only sets a flag, which the frame loop polls.
    Install_Stop_Signals();
    // Match_Output copies the settings, so it has to be built after the seed is settled. Output
    // and Trace are also declared before Runner and so destroyed after it, which keeps the
    // reference its callbacks capture and the stream pointer it is given valid for its whole life.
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
        return Exit_Status::Failed;
    }
    Output.started();

    using Clock = std::chrono::steady_clock;
    // Taken after Start, so the time spent setting up does not count against the speed-up.
    const auto Start = Clock::now();
    // The wall clock gives each frame its real duration; pacing only spares the CPU.
    FFramePacer Pacer(Settings.FrameSeconds);
    // The stop is tested before each step: a signal lets the current frame finish and no other
    // begins.
    while (!Stop_Requested() && Runner.StepFrame())
    {
        if (Settings.bRealtime)
        {
            Pacer.WaitForFrame();
        }
        Output.progress(Runner.GetProgress(), Clock::now() - Start);
    }
    // Called for a run cut short as well as for one that ended, so both have a report to print.
    const FMatchReport Report = Runner.Finish();
    const std::chrono::duration<double> Wall = Clock::now() - Start;
    bool bTrace_Written = true;
    if (Trace.is_open())
    {
        // Pushes out what is still buffered, so that a full disk, for instance, shows in the
        // stream's state tested next. Left to the destructor, such a failure would go unnoticed.
        Trace.flush();
        if (!Trace)
        {
            fmt::print(stderr, "kaz: the trace could not be written completely to {}\n", Options.Trace_Path);
            // Only noted here, because the results are still worth printing; it turns the exit
            // status of a completed run into a failure at the end.
            bTrace_Written = false;
        }
    }
    Output.finished(Report, Wall.count());
    // Completion is tested before the stop flag, so a signal that arrives after the last match has
    // ended does not change the status.
    if (!Report.bCompleted)
    {
        // Cut short by a signal, or given up as a match that would not end.
        return Stop_Requested() ? Interrupted_Exit_Status() : Exit_Status::Failed;
    }
    return bTrace_Written ? Exit_Status::Done : Exit_Status::Failed;
}
} // namespace

// Only declares the options and a callback; no match is played during parsing. The callback checks
// the values and leaves the run in Chosen, which main calls once the whole command line has been
// accepted.
void Add_Match_Command(CLI::App& Program, Command_Runner& Chosen)
{
    // The parser keeps references to these fields after this function returns. The callback's copy
    // of the pointer keeps them alive for parsing, and the copy in Chosen for the run.
    auto Options = std::make_shared<Match_Options>();
    FMatchSettings& Settings = Options->Settings;
    CLI::App* Command = Program.add_subcommand(
        "match", "Play a deathmatch between bot pilots, every machine in this process");
    Command
        ->add_option("--players", Settings.Players,
                     fmt::format("Players, the host's own included: 1 to {}", FMatchSettings::MaxPlayers))
        ->capture_default_str();
    Command
        ->add_option(
            "--spectators", Settings.Spectators,
            fmt::format("Spectators joining besides the players: 0 to {}", FMatchSettings::MaxSpectators))
        ->capture_default_str();
    Command
        ->add_option("--late", Settings.LatePlayers,
                     "Players who join once the match has started: 0 to one less than --players")
        ->capture_default_str();
    Command->add_option(
        "--time", Options->Minutes,
        fmt::format("Match length in minutes, 1 to {} (default: the game's, 5)", FMatchSettings::MaxMinutes));
    Command->add_option("--frags", Options->Frags, "Kill limit, 0 for none (default: the game's, 30)");
    Command
        ->add_option("--latency", Settings.LatencyMs,
                     fmt::format("One-way latency of every link: 0 to {} ms", FMatchSettings::MaxDelayMs))
        ->capture_default_str();
    Command
        ->add_option("--jitter", Settings.JitterMs,
                     fmt::format("Latency varies by up to this much: 0 to {} ms", FMatchSettings::MaxDelayMs))
        ->capture_default_str();
    Command->add_option("--loss", Settings.LossPercent, "Unreliable messages lost: 0 to 100 percent")
        ->capture_default_str();
    Command->add_option("--seed", Options->Seed, "Seed of the whole run (default: a new one, printed)");
    Command
        ->add_option(
            "--matches", Settings.Matches,
            fmt::format("Matches in a row through the restarts: 1 to {}", FMatchSettings::MaxMatches))
        ->capture_default_str();
    Command->add_option("--threads", Settings.Threads,
                        fmt::format("Threads stepping the client machines: 1 to {} (default: the cores, "
                                    "at most 8)",
                                    FMatchSettings::MaxThreads));
    Command->add_flag("--realtime", Settings.bRealtime, "Run on the wall clock instead of the virtual clock");
    Command->add_option("--trace", Options->Trace_Path, "Write the match trace (JSON Lines) to FILE")
        ->type_name("FILE");
    Command->add_flag("--json", Options->Json,
                      "Print the run as JSON on standard output: every match's standing, what each player "
                      "did, the totals (the feed goes to standard error)");
    Command->add_flag("--quiet", Options->Quiet, "No kill feed, no progress line");
    Command->callback(
        [Options, &Chosen]
        {
            // The check works on a copy with the two optional values filled in; Run_Match later
            // fills them into the real settings itself.
            FMatchSettings Checked = Options->Settings;
            Checked.GameMinutes = Options->Minutes;
            Checked.MaxFrags = Options->Frags;
            if (const std::string Problem = Checked.Check(); !Problem.empty())
            {
                // A ValidationError is a ParseError, so it leaves through Program.parse and main
                // prints it as one line with the bad-arguments status.
                throw CLI::ValidationError(Problem);
            }
            Chosen = [Options] { return Run_Match(*Options); };
        });
}
