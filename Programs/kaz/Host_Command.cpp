// kaz host [--name NAME] [--max N] [--bots B] [--time MINUTES] [--frags K] [--port P] [--no-advertise]
//          [--matches M] [--trace FILE]
// Hosts a LAN match: this machine is the listen server, with its own bot player; players join with
// `kaz join`, and B bots join it from this process (each a guest over UDP on loopback, taking a place).
// The match is announced on the local network unless --no-advertise. Prints the kill feed and each
// match's scoreboard; stops after M matches (default: until Ctrl-C) and exits 0.

#include "Commands.h"
#include "Counted.h"
#include "Exit_Status.h"
#include "Host_Join_Output.h"
#include "Socket_Errors.h"
#include "Stop_Request.h"
#include "Terminal_Text.h"

#include "Game/Lan/LanHostSession.h"

#include <fmt/core.h>

#include <memory>
#include <random>

namespace
{
struct Host_Options
{
    FLanHostSettings Settings;
    std::string Name = "KAZ";
    std::optional<int32> Minutes;
    std::optional<int32> Frags;
    std::optional<int32> Matches;
    bool No_Advertise = false;
};

int Run_Host(const FLanHostSettings& Settings)
{
    Install_Stop_Signals();
    FLanHostSession Host(Settings);
    Host.OnKill = Print_Kill;
    Host.OnMatchEnded = Print_Match_Ended;
    std::string Error;
    if (!Host.Start(Error))
    {
        fmt::print(stderr, "kaz: cannot host: {}\n", Error);
        return Exit_Status::Failed;
    }
    fmt::print("kaz: hosting \"{}\" on UDP port {} (at most {}){}\n", Escape_For_Terminal(Settings.Name),
               Host.GetPort(), Counted(Settings.MaxPlayers, "player", "players"),
               Settings.bAdvertise ? ", announced on the local network" : "");
    std::fflush(stdout);
    while (!Stop_Requested() && Host.StepFrame())
    {
        Show_Socket_Errors();
    }
    const int32 Played = Host.GetMatchesEnded();
    Host.Stop();
    Show_Socket_Errors();
    fmt::print("kaz: host stopped after {}\n", Counted(Played, "match", "matches"));
    // Without --matches the host plays until it is stopped: the stop is its normal end. With --matches,
    // a stop before the last of them cuts the job short.
    const bool bCut_Short = Settings.Matches > 0 && Played < Settings.Matches;
    return Stop_Requested() && bCut_Short ? Interrupted_Exit_Status() : Exit_Status::Done;
}
} // namespace

void Add_Host_Command(CLI::App& Program, Command_Runner& Chosen)
{
    auto Options = std::make_shared<Host_Options>();
    FLanHostSettings& Settings = Options->Settings;
    CLI::App* Command =
        Program.add_subcommand("host", "Host a match on the local network, with a bot player");
    Command->add_option("--name", Options->Name, "The match name announced on the local network")
        ->capture_default_str();
    Command
        ->add_option("--max", Settings.MaxPlayers,
                     fmt::format("Most players the match takes, the host's own included: 1 to {}",
                                 FLanHostSettings::MaxMaxPlayers))
        ->capture_default_str();
    Command
        ->add_option("--bots", Settings.Bots,
                     "Bot pilots that join from this process, each taking a place: 0 to --max less one")
        ->capture_default_str();
    Command->add_option("--time", Options->Minutes,
                        fmt::format("Match length in minutes, 1 to {} (default: the game's, 5)",
                                    FLanHostSettings::MaxMinutes));
    Command->add_option("--frags", Options->Frags, "Kill limit, 0 for none (default: the game's, 30)");
    Command->add_option("--port", Settings.Port, "UDP port players join on")->capture_default_str();
    Command->add_flag("--no-advertise", Options->No_Advertise,
                      "Do not announce the match on the local network");
    Command->add_option("--matches", Options->Matches,
                        fmt::format("Stop after this many matches, 1 to {} (default: until Ctrl-C)",
                                    FLanHostSettings::MaxMatches));
    Command->add_option("--trace", Settings.TracePath,
                        "Write this machine's match trace (JSON Lines) to FILE");
    Command->callback(
        [Options, &Chosen]
        {
            FLanHostSettings& Checked = Options->Settings;
            Checked.Name = FString::FromUtf8(Options->Name);
            Checked.GameMinutes = Options->Minutes;
            Checked.MaxFrags = Options->Frags;
            Checked.bAdvertise = !Options->No_Advertise;
            if (Options->Matches && *Options->Matches < 1)
            {
                throw CLI::ValidationError("--matches must be at least 1");
            }
            Checked.Matches = Options->Matches.value_or(0);
            if (const std::string Problem = Checked.Check(); !Problem.empty())
            {
                throw CLI::ValidationError(Problem);
            }
            Checked.Seed = std::random_device()();
            Chosen = [Options] { return Run_Host(Options->Settings); };
        });
}
