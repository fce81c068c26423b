// kaz advertise NAME [--players P] [--max M] [--for SECONDS]: announces a match on the LAN until
// SIGINT / SIGTERM or SECONDS.

#include "Commands.h"
#include "Seconds_Option.h"
#include "Socket_Errors.h"
#include "Stop_Request.h"
#include "Terminal_Text.h"

#include "Session_Finder/LAN/Beacon.h"
#include "Session_Finder/Session_Manager.h"

#include <fmt/core.h>

#include <memory>
#include <optional>

namespace
{
struct Advertise_Options
{
    std::string Name;
    int32 Players = 1;
    int32 Max_Players = 16;
    // Stays empty when --for is not given, which is what makes the wait open-ended.
    std::optional<double> Seconds;
};

int Run_Advertise(const Advertise_Options& Options)
{
    // Comes before the advertiser starts, so that a stop signal arriving early still leads to the
    // orderly stop below.
    Install_Stop_Signals();
    const FString Name = FString::FromUtf8(Options.Name);
    USession_Manager::Start_Advertiser(Name, Options.Players, Options.Max_Players);
    fmt::print("kaz: advertising \"{}\" ({}/{} players) on {}:{}\n", Escape_For_Terminal(Name),
               Options.Players, Options.Max_Players, Beacon::Group, Beacon::Port);
    // When stdout is a pipe or a file it is fully buffered, so without the flush the line could
    // stay unseen for the whole wait.
    std::fflush(stdout);

    std::optional<std::chrono::duration<double>> Duration;
    if (Options.Seconds)
    {
        Duration = std::chrono::duration<double>(*Options.Seconds);
    }
    Wait_For_Stop(Duration, std::chrono::milliseconds(50), Show_Socket_Errors);
    USession_Manager::Stop_Advertiser();
    // One more call after the stop, for errors that arose since the wait last showed them.
    Show_Socket_Errors();
    return 0;
}
} // namespace

void Add_Advertise_Command(CLI::App& Program, Command_Runner& Chosen)
{
    // Shared because CLI11 keeps references to these fields and writes them during parsing, after
    // this function has returned; the callback's copy of the pointer keeps them alive.
    auto Options = std::make_shared<Advertise_Options>();
    CLI::App* Command = Program.add_subcommand("advertise", "Announce a match on the local network");
    Command->add_option("NAME", Options->Name, "The match name")->required();
    Command->add_option("--players", Options->Players, "Players in the match")->capture_default_str();
    Command->add_option("--max", Options->Max_Players, "Most players the match takes")->capture_default_str();
    Command->add_option("--for", Options->Seconds, "Stop after this many seconds (default: until Ctrl-C)")
        ->check(Seconds_Validator());
    // Parsing only stores the runner, and the advertising starts when the caller invokes it.
    // Chosen is held by reference, so it must outlive the parse.
    Command->callback([Options, &Chosen] { Chosen = [Options] { return Run_Advertise(*Options); }; });
}
