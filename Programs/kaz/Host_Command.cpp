// kaz host [--name NAME] [--as PLAYERNAME] [--max N] [--bots B] [--wait N] [--time MINUTES] [--frags K]
//          [--port P] [--no-advertise] [--matches M] [--trace FILE]
// Hosts a LAN match: this machine is the listen server, with its own bot player; players join with
// `kaz join`, and B bots join it from this process (each a guest over UDP on loopback, taking a place).
// The match is announced on the local network unless --no-advertise. The first match waits in its
// warm-up until --wait players are in. Prints the addresses guests join at, who joins, leaves, drops or
// is refused, the kill feed and each match's scoreboard; reads the host console's commands on standard
// input (status, FinishMatch, kick, quit); stops after M matches (default: until Ctrl-C or quit) and
// exits 0.

#include "Commands.h"
#include "Counted.h"
#include "Exit_Status.h"
#include "Host_Join_Output.h"
#include "Socket_Errors.h"
#include "Stop_Request.h"
#include "Terminal_Text.h"

#include "Console_Input.h"

#include "Game/Lan/LanHostConsole.h"
#include "Game/Lan/LanHostSession.h"
#include "Game/Lan/LocalAddresses.h"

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
    std::optional<int32> Wait;
    std::string Player = "Host";
    bool No_Advertise = false;
};

// The players the first match waits for unless told: the host's own and one guest, or as many as fit.
constexpr int32 Default_Wait = 2;

// "guests join with: kaz join 10.77.0.1" (each address this machine is reached at), and what guests who
// find the match by its beacon must add when the port is not the game's.
void Print_Join_Addresses(uint16 Port)
{
    const std::string Port_Words = Port == DefaultGamePort ? "" : fmt::format(" --port {}", Port);
    std::string Line = "kaz: guests join with:";
    const TArray<FString> Addresses = GetLocalAddresses();
    for (size_t Index = 0; Index < Addresses.size(); ++Index)
    {
        Line +=
            fmt::format("{} kaz join {}{}", Index == 0 ? "" : " or", Addresses[Index].ToUtf8(), Port_Words);
    }
    fmt::print("{}\n", Line);
    if (Port != DefaultGamePort)
    {
        fmt::print("kaz: the beacon carries no port: guests who find the match on the local network must add "
                   "--port {}\n",
                   Port);
    }
}

int Run_Host(const FLanHostSettings& Settings)
{
    Install_Stop_Signals();
    FLanHostSession Host(Settings);
    Host.OnKill = Print_Kill;
    Host.OnMatchEnded = Print_Match_Ended;
    Host.OnWaiting = Print_Waiting;
    Host.OnPlayerJoined = Print_Player_Joined;
    Host.OnPlayerLeft = [&Settings](const FLanHostPlayer& Player, ELanLeave How)
    { Print_Player_Left(Player, How, Settings.TimeoutSeconds); };
    Host.OnRefused = Print_Refused;
    std::string Error;
    if (!Host.Start(Error))
    {
        fmt::print(stderr, "kaz: cannot host: {}\n", Error);
        return Exit_Status::Failed;
    }
    fmt::print("kaz: hosting \"{}\" on UDP port {} (at most {}){}\n", Escape_For_Terminal(Settings.Name),
               Host.GetPort(), Counted(Settings.MaxPlayers, "player", "players"),
               Settings.bAdvertise ? ", announced on the local network" : "");
    Print_Join_Addresses(Host.GetPort());
    std::fflush(stdout);
    Console_Input Input;
    FLanHostConsole Console(Host, Escape_For_Terminal);
    bool bQuit = false;
    while (!bQuit && !Stop_Requested() && Host.StepFrame())
    {
        Show_Socket_Errors();
        while (const std::optional<std::string> Line = Input.next_line())
        {
            const FLanHostConsole::FAnswer Answer = Console.Run(*Line);
            fmt::print("{}", Answer.Text);
            std::fflush(stdout);
            bQuit = bQuit || Answer.bQuit;
        }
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
    Command->add_option("--as", Options->Player, "The host's own player's name")->capture_default_str();
    Command
        ->add_option("--max", Settings.MaxPlayers,
                     fmt::format("Most players the match takes, the host's own included: 1 to {}",
                                 FLanHostSettings::MaxMaxPlayers))
        ->capture_default_str();
    Command
        ->add_option("--bots", Settings.Bots,
                     "Bot pilots that join from this process, each taking a place: 0 to --max less one")
        ->capture_default_str();
    Command->add_option("--wait", Options->Wait,
                        "The first match waits in its warm-up until this many players are in, the host's own "
                        "included: 1 (start at once) to --max (default: 2, or --max when smaller)");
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
            Checked.WaitPlayers = Options->Wait.value_or(std::min(Default_Wait, Checked.MaxPlayers));
            Checked.PlayerName = FString::FromUtf8(Options->Player);
            if (const std::string Problem = Checked.Check(); !Problem.empty())
            {
                throw CLI::ValidationError(Problem);
            }
            Checked.Seed = std::random_device()();
            Chosen = [Options] { return Run_Host(Options->Settings); };
        });
}
