// kaz advertise NAME [--players P] [--max M] [--for SECONDS]: announces a match on the LAN until
// SIGINT / SIGTERM or SECONDS.

#include "Commands.h"
#include "Counted.h"
#include "Exit_Status.h"
#include "Seconds_Option.h"
#include "Socket_Errors.h"
#include "Stop_Request.h"
#include "Terminal_Text.h"

#include "Session_Finder/LAN/Beacon.h"
#include "Session_Finder/Session_Manager.h"
#include "Session_Finder/Socket/Packet.h"

#include <fmt/core.h>

#include <memory>
#include <optional>

namespace
{
// The largest payload of one UDP datagram over IPv4 (65535, less the IP and UDP headers).
constexpr int32 Largest_Datagram = 65507;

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
    Install_Stop_Signals();
    const FString Name = FString::FromUtf8(Options.Name);
    USession_Manager::Start_Advertiser(Name, Options.Players, Options.Max_Players);
    fmt::print("kaz: advertising \"{}\" ({}, at most {}) on {}:{}\n", Escape_Utf8_For_Terminal(Options.Name),
               Counted(Options.Players, "player", "players"), Options.Max_Players, Beacon::Group,
               Beacon::Port);
    std::fflush(stdout);

    std::optional<std::chrono::duration<double>> Duration;
    if (Options.Seconds)
    {
        Duration = std::chrono::duration<double>(*Options.Seconds);
    }
    Wait_For_Stop(Duration, std::chrono::milliseconds(50), Show_Socket_Errors);
    USession_Manager::Stop_Advertiser();
    Show_Socket_Errors();
    // Announcing until told to stop is the whole job: a stop by Ctrl-C or SIGTERM is its normal end.
    return Exit_Status::Done;
}

// What is wrong with the announcement asked for, in one line; empty when it can go out.
std::string Check(const Advertise_Options& Options)
{
    if (Options.Name.empty())
    {
        return "the match name must not be empty";
    }
    Packet Beacon_Bytes;
    Beacon::Build(Beacon_Bytes, FString::FromUtf8(Options.Name), Options.Players, Options.Max_Players);
    if (Beacon_Bytes.length() > Largest_Datagram)
    {
        // Everything but the name: the header, the name's length and the two counts.
        constexpr int32 Beacon_Overhead = Packet::Header_Size + 3 * 4;
        return fmt::format("the match name is too long for one beacon: {} bytes, at most {}",
                           Beacon_Bytes.length() - Beacon_Overhead, Largest_Datagram - Beacon_Overhead);
    }
    if (Options.Max_Players < 1)
    {
        return "--max must be at least 1";
    }
    if (Options.Players < 0 || Options.Players > Options.Max_Players)
    {
        return fmt::format("--players must be 0 to --max ({})", Options.Max_Players);
    }
    return {};
}
} // namespace

void Add_Advertise_Command(CLI::App& Program, Command_Runner& Chosen)
{
    auto Options = std::make_shared<Advertise_Options>();
    CLI::App* Command = Program.add_subcommand("advertise", "Announce a match on the local network");
    Command->add_option("NAME", Options->Name, "The match name")->required();
    Command->add_option("--players", Options->Players, "Players in the match: 0 to --max")
        ->capture_default_str();
    Command->add_option("--max", Options->Max_Players, "Most players the match takes: 1 or more")
        ->capture_default_str();
    Command->add_option("--for", Options->Seconds, "Stop after this many seconds (default: until Ctrl-C)")
        ->check(Seconds_Validator());
    Command->callback(
        [Options, &Chosen]
        {
            if (const std::string Problem = Check(*Options); !Problem.empty())
            {
                throw CLI::ValidationError(Problem);
            }
            Chosen = [Options] { return Run_Advertise(*Options); };
        });
}
