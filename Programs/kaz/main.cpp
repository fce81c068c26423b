// kaz: the command-line front end. It parses arguments and prints; the behaviour lives in the layers
// below. Bad arguments give one line on standard error, beginning "kaz:", and exit status 2; a
// mistyped command or option is named, with the nearest one kaz knows.

#include "Commands.h"
#include "Exit_Status.h"
#include "Nearest_Name.h"
#include "Runtime/ProcessMemory.h"
#include "Socket_Errors.h"
#include "Terminal_Text.h"

#include <fmt/core.h>

#include <cstdio>
#include <optional>
#include <string_view>

#ifndef KAZ_VERSION
#define KAZ_VERSION "unknown"
#endif

namespace
{
std::vector<std::string> Command_Names(const CLI::App& Program)
{
    std::vector<std::string> Names;
    for (const CLI::App* Command : Program.get_subcommands({}))
    {
        Names.push_back(Command->get_name());
    }
    return Names;
}

const CLI::App* Find_Command(const CLI::App& Program, std::string_view Name)
{
    for (const CLI::App* Command : Program.get_subcommands({}))
    {
        if (Command->get_name() == Name)
        {
            return Command;
        }
    }
    return nullptr;
}

std::string Unknown_Command_Line(const CLI::App& Program, const std::string& Word)
{
    if (const std::optional<std::string> Near = Nearest_Name(Word, Command_Names(Program)))
    {
        return fmt::format("kaz: unknown command '{}'; did you mean '{}'?", Escape_Utf8_For_Terminal(Word),
                           *Near);
    }
    return fmt::format("kaz: unknown command '{}' (see kaz help)", Escape_Utf8_For_Terminal(Word));
}

// "-h", "--help", and the spellings of every option of the command and of the program.
std::vector<std::string> Option_Names(const CLI::App& Program, const CLI::App* Command)
{
    std::vector<std::string> Names;
    for (const CLI::App* Each : {&Program, Command})
    {
        if (!Each)
        {
            continue;
        }
        for (const CLI::Option* Option : Each->get_options())
        {
            for (const std::string& Long : Option->get_lnames())
            {
                Names.push_back("--" + Long);
            }
            for (const std::string& Short : Option->get_snames())
            {
                Names.push_back("-" + Short);
            }
        }
    }
    return Names;
}

bool Is_Number(std::string_view Word)
{
    double Value = 0;
    return CLI::detail::lexical_cast(std::string(Word), Value);
}

struct Command_Line
{
    // The first word that is not an option, and the command it names (null when none does).
    std::optional<std::string> Command_Word;
    // The word after it.
    std::optional<std::string> Argument_Word;
    const CLI::App* Command = nullptr;
    // The first word that looks like an option and is none of the command's or the program's.
    std::optional<std::string> Unknown_Option;
};

Command_Line Read_Command_Line(const CLI::App& Program, int argc, char** argv)
{
    Command_Line Line;
    std::vector<std::string> Known = Option_Names(Program, nullptr);
    for (int Index = 1; Index < argc; ++Index)
    {
        const std::string_view Word = argv[Index];
        if (Word == "--")
        {
            break;
        }
        if (Word.size() > 1 && Word.front() == '-' && !Is_Number(Word))
        {
            const std::string Name(Word.substr(0, Word.find('=')));
            if (!Line.Unknown_Option && std::find(Known.begin(), Known.end(), Name) == Known.end())
            {
                Line.Unknown_Option = Name;
            }
            continue;
        }
        if (Line.Command_Word && !Line.Argument_Word)
        {
            Line.Argument_Word = std::string(Word);
        }
        if (!Line.Command_Word)
        {
            Line.Command_Word = std::string(Word);
            Line.Command = Find_Command(Program, *Line.Command_Word);
            Known = Option_Names(Program, Line.Command);
        }
    }
    return Line;
}

std::string Unknown_Option_Line(const CLI::App& Program, const Command_Line& Line)
{
    const std::string Where = Line.Command ? " for '" + Line.Command->get_name() + "'" : std::string();
    if (const std::optional<std::string> Near =
            Nearest_Name(*Line.Unknown_Option, Option_Names(Program, Line.Command)))
    {
        return fmt::format("kaz: unknown option '{}'{}; did you mean '{}'?",
                           Escape_Utf8_For_Terminal(*Line.Unknown_Option), Where, *Near);
    }
    return fmt::format("kaz: unknown option '{}'{} (see kaz help{})",
                       Escape_Utf8_For_Terminal(*Line.Unknown_Option), Where,
                       Line.Command ? " " + Line.Command->get_name() : std::string());
}

// kaz help [COMMAND] is answered before the parser runs, so that the command it names is described
// rather than run. The subcommand is there for the list of commands.
void Add_Help_Command(CLI::App& Program)
{
    CLI::App* Command = Program.add_subcommand("help", "Show the commands, or what one command takes");
    Command->add_option("COMMAND", "The command to describe");
}

// A command's help, its usage line naming the program as it is typed ("Usage: kaz match [OPTIONS]").
std::string Command_Help(const CLI::App& Command)
{
    std::string Help = Command.help();
    const std::string Usage = "Usage: " + Command.get_name();
    if (const size_t At = Help.find(Usage); At != std::string::npos)
    {
        Help.replace(At, Usage.size(), "Usage: kaz " + Command.get_name());
    }
    return Help;
}

int Show_Help(const CLI::App& Program, const std::optional<std::string>& Topic)
{
    if (!Topic)
    {
        std::fputs(Program.help().c_str(), stdout);
        return Exit_Status::Done;
    }
    const CLI::App* Described = Find_Command(Program, *Topic);
    if (!Described)
    {
        fmt::print(stderr, "{}\n", Unknown_Command_Line(Program, *Topic));
        return Exit_Status::Bad_Arguments;
    }
    std::fputs(Command_Help(*Described).c_str(), stdout);
    return Exit_Status::Done;
}
} // namespace

int main(int argc, char** argv)
{
    UseLargeMemoryPages();
    CLI::App Program("KAZ: a LAN space-combat deathmatch. Play bot matches, host and join matches, "
                     "announce and find matches on the local network.",
                     "kaz");
    // The program's own options (--verbose) may also follow the command.
    Program.fallthrough();
    Program.set_version_flag("--version", std::string("kaz ") + KAZ_VERSION, "Show kaz's version and exit");
    bool bVerbose = false;
    Program.add_flag("--verbose", bVerbose, "Show where in the source a socket error was reported");
    Program.footer("Run 'kaz help COMMAND' for what a command takes.");

    Command_Runner Chosen;
    Add_Match_Command(Program, Chosen);
    Add_Host_Command(Program, Chosen);
    Add_Join_Command(Program, Chosen);
    Add_Advertise_Command(Program, Chosen);
    Add_Browse_Command(Program, Chosen);
    Add_Help_Command(Program);

    const Command_Line Line = Read_Command_Line(Program, argc, argv);
    if (Line.Command_Word && !Line.Command)
    {
        fmt::print(stderr, "{}\n", Unknown_Command_Line(Program, *Line.Command_Word));
        return Exit_Status::Bad_Arguments;
    }
    if (Line.Command && Line.Command->get_name() == "help")
    {
        return Show_Help(Program, Line.Argument_Word);
    }
    try
    {
        Program.parse(argc, argv);
    }
    catch (const CLI::CallForHelp&)
    {
        // "--help" after a command asks for that command's help.
        std::fputs((Line.Command ? Command_Help(*Line.Command) : Program.help()).c_str(), stdout);
        return Exit_Status::Done;
    }
    catch (const CLI::CallForAllHelp&)
    {
        std::fputs(Program.help("", CLI::AppFormatMode::All).c_str(), stdout);
        return Exit_Status::Done;
    }
    catch (const CLI::CallForVersion& Version)
    {
        fmt::print("{}\n", Version.what());
        return Exit_Status::Done;
    }
    catch (const CLI::ParseError& Error)
    {
        if (Line.Unknown_Option)
        {
            fmt::print(stderr, "{}\n", Unknown_Option_Line(Program, Line));
        }
        else
        {
            // The parser's message may quote the words given; they are shown escaped, on one line.
            fmt::print(stderr, "kaz: {} (see kaz help{})\n", Escape_Utf8_For_Terminal(Error.what()),
                       Line.Command ? " " + Line.Command->get_name() : std::string());
        }
        return Exit_Status::Bad_Arguments;
    }
    if (!Chosen)
    {
        fmt::print(stderr, "kaz: no command given (see kaz help)\n");
        return Exit_Status::Bad_Arguments;
    }
    Show_Socket_Error_Sources(bVerbose);
    return Chosen();
}
