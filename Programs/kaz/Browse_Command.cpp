// kaz browse [--sort name|address|players] [--order none|asc|desc] [--for SECONDS] [--json]: lists the
// matches announced on the LAN.
//   --json: after SECONDS (default 3.5), the list once as a JSON array.
//   on a terminal: a live table redrawn every second, until q, Ctrl-C or SECONDS.
//   otherwise: the table once, after SECONDS (default 3.5).

#include "Commands.h"
#include "Seconds_Option.h"
#include "Socket_Errors.h"
#include "Stop_Request.h"
#include "Terminal_Text.h"

#include "Session_Finder/LAN/Server_List.h"
#include "Session_Finder/Session_Manager.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{
// Applies only when the list is printed once; the live table has no limit unless --for gives one.
constexpr double Default_Seconds = 3.5;

// The parser writes these fields and Run_Browse reads them later. Seconds stays empty without
// --for, so "no limit given" differs from a limit of 0.
struct Browse_Options
{
    std::string Sort = "name";
    std::string Order = "asc";
    std::optional<double> Seconds;
    bool Json = false;
};

// These keys must match the IsMember lists in Add_Browse_Command, because Run_Browse looks them up
// with at(), which throws on an unknown key.
const std::map<std::string, int32> Sorting_Modes = {{"name", 0}, {"address", 1}, {"players", 2}};
// How many times the sorting order is switched from its initial "unsorted".
const std::map<std::string, int> Order_Switches = {{"none", 0}, {"asc", 1}, {"desc", 2}};

std::string Servers_As_Json(const TArray<Server_Info>& Servers)
{
    nlohmann::ordered_json List = nlohmann::ordered_json::array();
    for (const Server_Info& Server : Servers)
    {
        // Pairs that each begin with a string become one JSON object, and ordered_json keeps the
        // keys in the order written here.
        List.push_back({{"Name", Server.Name.ToUtf8()},
                        {"Address", Server.Address.ToUtf8()},
                        {"Players_count", Server.Players_count},
                        {"Max_players", Server.Max_players}});
    }
    std::string Text = List.dump(2, ' ', true, nlohmann::json::error_handler_t::replace);
    // The serialiser escapes every control character but DEL; a name may hold one.
    std::string Shown;
    for (const char Byte : Text)
    {
        Shown += Byte == '\x7f' ? std::string("\\u007f") : std::string(1, Byte);
    }
    return Shown;
}

// Works in two passes: every cell is first turned into text, then the widest cell of each column
// sets the padding.
std::string Servers_As_Table(const TArray<Server_Info>& Servers)
{
    struct Row
    {
        std::string Name, Address, Players, Heard;
    };
    // The titles are an ordinary first row, so a column is never narrower than its title.
    std::vector<Row> Rows = {{"NAME", "ADDRESS", "PLAYERS", "HEARD"}};
    for (const Server_Info& Server : Servers)
    {
        // Timer is taken as the time left of Entry_Lifetime, so the difference is the entry's age:
        // with a lifetime of 5 and a timer of 3.8 it shows 1.2 s. A timer above the lifetime shows
        // 0.0.
        const float Heard = std::max(0.0f, Server_List::Entry_Lifetime - Server.Timer);
        Rows.push_back({Escape_For_Terminal(Server.Name), Escape_For_Terminal(Server.Address),
                        fmt::format("{}/{}", Server.Players_count, Server.Max_players),
                        fmt::format("{:.1f} s ago", Heard)});
    }
    size_t Name_Width = 0, Address_Width = 0, Players_Width = 0;
    for (const Row& Each : Rows)
    {
        Name_Width = std::max(Name_Width, Each.Name.size());
        Address_Width = std::max(Address_Width, Each.Address.size());
        Players_Width = std::max(Players_Width, Each.Players.size());
    }
    std::string Table;
    for (const Row& Each : Rows)
    {
        // Each nested {} takes its width from the next argument: "3/8" under PLAYERS is padded to
        // at least 7 characters. The last column needs no width.
        Table += fmt::format("{:<{}}  {:<{}}  {:<{}}  {}\n", Each.Name, Name_Width, Each.Address,
                             Address_Width, Each.Players, Players_Width, Each.Heard);
    }
    // Tests Servers and not Rows, which holds the title row even when nothing was heard.
    if (Servers.IsEmpty())
    {
        Table += "(no match heard)\n";
    }
    return Table;
}

// Reads keys one at a time without echo while it lives; Ctrl-C still raises SIGINT.
class Key_Reader
{
public:
    Key_Reader()
    {
        // Active means that standard input is a terminal and Saved holds its settings; otherwise
        // nothing is changed or restored.
        Active = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &Saved) == 0;
        if (Active)
        {
            termios Raw = Saved;
            // Without ICANON a key arrives before Enter is pressed. ISIG is left alone, which
            // keeps Ctrl-C working as a signal.
            Raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
            // With VMIN and VTIME both 0, read returns at once even when no key is waiting; the
            // waiting is done by poll.
            Raw.c_cc[VMIN] = 0;
            Raw.c_cc[VTIME] = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &Raw);
        }
    }
    ~Key_Reader()
    {
        if (Active)
        {
            tcsetattr(STDIN_FILENO, TCSANOW, &Saved);
        }
    }
    // A copy would restore the terminal a second time when destroyed.
    Key_Reader(const Key_Reader&) = delete;
    Key_Reader& operator=(const Key_Reader&) = delete;

    // Waits at most Timeout for a key; true when it was q or Q.
    bool quit_pressed(std::chrono::milliseconds Timeout)
    {
        // Returns without waiting, so the caller must pause by itself when there is no terminal to
        // read.
        if (!Active)
        {
            return false;
        }
        pollfd Input{STDIN_FILENO, POLLIN, 0};
        // A timeout gives 0 and a signal gives -1; both return false, so the caller's loop gets to
        // test Stop_Requested.
        if (::poll(&Input, 1, static_cast<int>(Timeout.count())) <= 0)
        {
            return false;
        }
        char Key = 0;
        return read(STDIN_FILENO, &Key, 1) == 1 && (Key == 'q' || Key == 'Q');
    }

private:
    termios Saved{};
    bool Active = false;
};

// Each pass checks the time limit, redraws if a second has passed, then waits about 100 ms for a
// key. Every way out of the loop destroys Keys, which restores the terminal.
void Run_Live_Table(const Browse_Options& Options)
{
    using Clock = std::chrono::steady_clock;
    const auto Start = Clock::now();
    Key_Reader Keys;
    auto Next_Draw = Start;
    while (!Stop_Requested())
    {
        const auto Now = Clock::now();
        // Tested before drawing, so --for 0 ends without showing a table.
        if (Options.Seconds && Now - Start >= std::chrono::duration<double>(*Options.Seconds))
        {
            break;
        }
        if (Now >= Next_Draw)
        {
            fmt::print("\x1b[H\x1b[2JLAN matches, sorted by {} ({}). q or Ctrl-C to quit.\n\n{}",
                       Options.Sort, Options.Order, Servers_As_Table(USession_Manager::Get_Servers()));
            std::fflush(stdout);
            // Counted from this draw and not from the planned time, so a delay is not followed by
            // a burst of redraws.
            Next_Draw = Now + std::chrono::seconds(1);
        }
        if (Keys.quit_pressed(std::chrono::milliseconds(100)))
        {
            break;
        }
        // quit_pressed does not wait in this case; without the sleep the loop would spin at full
        // speed.
        if (!isatty(STDIN_FILENO))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

// The sorting is set before the auditor starts, and the session manager is shut down on both the
// live and the one-shot path.
int Run_Browse(const Browse_Options& Options)
{
    Install_Stop_Signals();
    USession_Manager::Initialize_Session_Manager();
    USession_Manager::Set_Sorting_Mode(Sorting_Modes.at(Options.Sort));
    // The order can only be stepped, not set: "desc" steps twice, through ascending, and "none"
    // not at all.
    for (int Switch = 0; Switch < Order_Switches.at(Options.Order); ++Switch)
    {
        USession_Manager::Switch_Sorting_Order();
    }
    USession_Manager::Start_Auditor();

    const bool Live = !Options.Json && isatty(STDOUT_FILENO);
    if (Live)
    {
        Run_Live_Table(Options);
    }
    else
    {
        // Ctrl-C only cuts the wait short; what has been heard until then is still printed.
        Wait_For_Stop(std::chrono::duration<double>(Options.Seconds.value_or(Default_Seconds)),
                      std::chrono::milliseconds(50), nullptr);
        const TArray<Server_Info> Servers = USession_Manager::Get_Servers();
        fmt::print("{}", Options.Json ? Servers_As_Json(Servers) + "\n" : Servers_As_Table(Servers));
        std::fflush(stdout);
    }
    USession_Manager::Deinitialize_Session_Manager();
    // Comes after the shutdown, so errors logged during it are shown too and none breaks into the
    // live table.
    Show_Socket_Errors();
    return 0;
}
} // namespace

void Add_Browse_Command(CLI::App& Program, Command_Runner& Chosen)
{
    // The parser holds references to these fields after this function returns; the callback's copy
    // of the pointer keeps them alive.
    auto Options = std::make_shared<Browse_Options>();
    CLI::App* Command = Program.add_subcommand("browse", "List the matches announced on the local network");
    Command->add_option("--sort", Options->Sort, "Sort key")
        ->check(CLI::IsMember({"name", "address", "players"}))
        ->capture_default_str();
    Command->add_option("--order", Options->Order, "Sort order")
        ->check(CLI::IsMember({"none", "asc", "desc"}))
        ->capture_default_str();
    Command
        ->add_option(
            "--for", Options->Seconds,
            "Listen this many seconds (default 3.5 for --json or when not on a terminal; a live table "
            "runs until q or Ctrl-C)")
        ->check(Seconds_Validator());
    Command->add_flag("--json", Options->Json, "Print the list once as JSON");
    Command->callback([Options, &Chosen] { Chosen = [Options] { return Run_Browse(*Options); }; });
}
