// kaz: the command-line front end. It parses arguments and prints; the behaviour lives in the layers
// below. Bad arguments give one line on standard error and exit status 2.

#include "Commands.h"
#include "Runtime/ProcessMemory.h"

#include <fmt/core.h>

#include <cstdio>

namespace
{
constexpr int Bad_Arguments = 2;
}

int main(int argc, char** argv)
{
    UseLargeMemoryPages();
    CLI::App Program("KAZ: a LAN space-combat deathmatch. Play bot matches, announce and find matches on the "
                     "local network.",
                     "kaz");
    Program.require_subcommand(1);

    Command_Runner Chosen;
    Add_Advertise_Command(Program, Chosen);
    Add_Browse_Command(Program, Chosen);
    Add_Match_Command(Program, Chosen);
    Add_Host_Command(Program, Chosen);
    Add_Join_Command(Program, Chosen);

    try
    {
        Program.parse(argc, argv);
    }
    catch (const CLI::CallForHelp&)
    {
        std::fputs(Program.help().c_str(), stdout);
        return 0;
    }
    catch (const CLI::CallForAllHelp&)
    {
        std::fputs(Program.help("", CLI::AppFormatMode::All).c_str(), stdout);
        return 0;
    }
    catch (const CLI::ParseError& Error)
    {
        fmt::print(stderr, "kaz: {} (see kaz --help)\n", Error.what());
        return Bad_Arguments;
    }
    return Chosen ? Chosen() : Bad_Arguments;
}
