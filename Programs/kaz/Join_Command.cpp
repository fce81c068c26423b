// kaz join [ADDRESS] [--match NAME] [--as PLAYERNAME] [--spectator] [--port P] [--trace FILE]
// Joins a LAN match as a bot player: at ADDRESS, or else the match announced on the local network under
// NAME, or else the first one found (sorted by name), listening up to 10 s. Prints the name the host gave
// the player, the kill feed and each match's scoreboard, and how the game ended.
// Exit status: 0 when the host ends the game (or on Ctrl-C, which leaves cleanly); 1 when the host
// refuses or kicks the player (its text is printed), cannot be found or reached, or falls silent.

#include "Commands.h"
#include "Exit_Status.h"
#include "Host_Join_Output.h"
#include "Socket_Errors.h"
#include "Stop_Request.h"
#include "Terminal_Text.h"

#include "Game/Lan/LanJoinSession.h"

#include <fmt/core.h>

#include <memory>
#include <random>

namespace
{
struct Join_Options
{
    FLanJoinSettings Settings;
    std::string Address;
    std::string Match;
    std::string Player;
};

int Run_Join(const FLanJoinSettings& Settings)
{
    Install_Stop_Signals();
    FLanJoinSession Join(Settings);
    Join.OnKill = Print_Kill;
    Join.OnMatchEnded = Print_Match_Ended;
    // The match as the player knows it: its announced name, or else the address it was joined at.
    std::string Match_Shown;
    Join.OnJoining = [&Settings, &Match_Shown](const FString& Address, const FString& Name)
    {
        if (Name.IsEmpty())
        {
            Match_Shown = Escape_For_Terminal(Address);
            fmt::print("kaz: joining {}:{}\n", Match_Shown, Settings.Port);
        }
        else
        {
            Match_Shown = "\"" + Escape_For_Terminal(Name) + "\"";
            fmt::print("kaz: joining {} at {}:{}\n", Match_Shown, Escape_For_Terminal(Address),
                       Settings.Port);
        }
        std::fflush(stdout);
    };
    Join.OnJoined = [&Match_Shown](const FString& Player_Name, int32 Player_Id)
    {
        fmt::print("kaz: joined {} as {} (player {})\n", Match_Shown, Escape_For_Terminal(Player_Name),
                   Player_Id);
        std::fflush(stdout);
    };
    if (Settings.Address.IsEmpty())
    {
        fmt::print("kaz: looking for matches on the local network\u2026\n");
        std::fflush(stdout);
    }
    std::string Error;
    if (!Join.Start(Error))
    {
        fmt::print(stderr, "kaz: cannot join: {}\n", Error);
        return Exit_Status::Failed;
    }
    while (!Stop_Requested() && Join.StepFrame())
    {
        Show_Socket_Errors();
    }
    if (Join.GetOutcome() == ELanJoinOutcome::None)
    {
        Join.Leave();
        fmt::print("kaz: left the match\n");
        return Stop_Requested() ? Interrupted_Exit_Status() : Exit_Status::Done;
    }
    Show_Socket_Errors();
    // A refusal's text and the host's leaving are the game's own words, printed as they are.
    const std::string Text = Escape_For_Terminal(Join.GetOutcomeText());
    if (Join.GetExitStatus() == 0)
    {
        fmt::print("{}\n", Text);
    }
    else
    {
        fmt::print(stderr, "kaz: {}\n", Text);
    }
    if (Join.GetOutcome() == ELanJoinOutcome::NotFound)
    {
        fmt::print(stderr,
                   "kaz: nothing was heard for {:g} s; a host can be joined by its address: kaz join "
                   "ADDRESS{}\n",
                   Settings.SearchSeconds,
                   Settings.Port == DefaultGamePort ? std::string()
                                                    : fmt::format(" --port {}", Settings.Port));
    }
    return Join.GetExitStatus();
}
} // namespace

void Add_Join_Command(CLI::App& Program, Command_Runner& Chosen)
{
    auto Options = std::make_shared<Join_Options>();
    FLanJoinSettings& Settings = Options->Settings;
    CLI::App* Command = Program.add_subcommand("join", "Join a match on the local network, as a bot player");
    Command->add_option("ADDRESS", Options->Address,
                        "The host's address (default: find the match on the local network)");
    Command->add_option("--match", Options->Match,
                        "Without ADDRESS: the name of the match to join (default: the first found)");
    Command->add_option("--as", Options->Player, "The player's name (default: the host's choice)");
    Command->add_flag("--spectator", Settings.bSpectator, "Watch the match without playing");
    Command->add_option("--port", Settings.Port, "The host's UDP port")->capture_default_str();
    Command->add_option("--trace", Settings.TracePath,
                        "Write this machine's match trace (JSON Lines) to FILE");
    Command->callback(
        [Options, &Chosen]
        {
            if (!Options->Address.empty() && !Options->Match.empty())
            {
                throw CLI::ValidationError("give either ADDRESS or --match, not both");
            }
            FLanJoinSettings& Checked = Options->Settings;
            Checked.Address = FString::FromUtf8(Options->Address);
            Checked.MatchName = FString::FromUtf8(Options->Match);
            Checked.PlayerName = FString::FromUtf8(Options->Player);
            Checked.Seed = std::random_device()();
            Chosen = [Options] { return Run_Join(Options->Settings); };
        });
}
