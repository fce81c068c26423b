// kaz-play: the game a person plays, in a window. It parses arguments, then hands the chosen game to the
// client. Bad arguments give one line on standard error and exit status 2.
//
//   kaz-play [--options-dir DIR] [--press LABEL]... [--menu-log FILE] [--opener PROGRAM]   the menus
//   kaz-play practice [--bots N] [--time MINUTES] [--frags K] [--seed S]
//   kaz-play watch [--players N] [--seed S] [--time MINUTES] [--speed X] [--overview] [--bench]
//   kaz-play host [--name NAME] [--as PLAYER] [--max N] [--bots B] [--time MINUTES] [--frags K]
//                 [--port P] [--no-advertise]
//   kaz-play join [ADDRESS] [--match NAME] [--as PLAYER] [--spectator] [--port P]
// and, for every game: --frames N --screenshot-every K --screenshots DIR --input FILE
// --steps-per-frame S --autopilot --width W --height H --fullscreen --figures

#include "Client/App/ClientApp.h"
#include "Client/App/LanSession.h"
#include "Client/App/MatchSession.h"
#include "Client/App/MenuSession.h"
#include "Client/Menus/DisplayModes.h"
#include "Client/Menus/GameManual.h"
#include "Client/Menus/PlayerNameText.h"
#include "Settings/Hyperlink.h"
#include "Settings/SaveOptionsFile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

namespace
{
// Shared by parse errors and by host settings that fail their check; a menu log that cannot be
// opened gives 1 instead.
constexpr int BadArguments = 2;

// What the practice and watch commands parse into. The optionals tell "not given" from a given 0,
// which matters for the seed and the kill limit.
struct FMatchChoice
{
    int32 Players = 6;
    std::optional<uint32> Seed;
    std::optional<int32> Minutes;
    std::optional<int32> Frags;
    double Speed = 1.0;
    bool bAutopilot = false;
};

// Called for the program and again for each subcommand, with the same Options object, so these
// options work before or after the subcommand's name and land in the same fields.
void AddClientOptions(CLI::App& Command, FClientOptions& Options)
{
    Command
        .add_option("--frames", Options.Frames,
                    "Drawn frames to run, then quit (default: until the game ends)")
        ->check(CLI::NonNegativeNumber);
    Command
        .add_option("--screenshot-every", Options.ScreenshotEvery, "Save a screenshot every K drawn frames")
        ->check(CLI::NonNegativeNumber);
    Command.add_option("--screenshots", Options.ScreenshotDirectory, "Folder for the screenshots")
        ->default_val("screenshots");
    Command.add_option("--hud-log", Options.HudLog,
                       "Beside each screenshot, a JSON line of what the HUD showed");
    Command.add_option("--input", Options.InputScript, "Keys and mouse from this file instead of the person");
    Command
        .add_option("--steps-per-frame", Options.StepsPerFrame,
                    "Game frames per drawn frame instead of the wall clock's pace")
        ->check(CLI::Range(0, 600));
    Command.add_option("--width", Options.Window.Width, "Window width")->check(CLI::Range(320, 7680));
    Command.add_option("--height", Options.Window.Height, "Window height")->check(CLI::Range(200, 4320));
    Command.add_flag("--fullscreen", Options.Window.bFullscreen, "Full screen (F11 toggles)");
    Command.add_flag("--third-person", Options.bThirdPerson,
                     "Fly seen from behind the ship (the options' view)");
    Command.add_flag("--figures", Options.bFigures, "Print the drawing and stepping times at the end");
}

// The app is built from Options here, so everything that changes them, such as the options file or
// --bench, has to come first. The result becomes the exit status unless the caller replaces it.
int Play(FClientSession& Session, const FClientOptions& Options)
{
    FClientApp App(Options);
    return App.Run(Session, std::cout, std::cerr);
}

// Whether --width or --height was given, to the program or to its subcommand.
bool SizeGiven(CLI::App& Program)
{
    // The program and its subcommands each own a separate --width and --height and count only
    // their own uses, so both places have to be asked. This gives a meaningful answer only after
    // parsing, when get_subcommands() lists the ones that were used.
    size_t Count = Program.count("--width") + Program.count("--height");
    for (const CLI::App* Command : Program.get_subcommands())
    {
        Count += Command->count("--width") + Command->count("--height");
    }
    return Count > 0;
}

// Copies only what describes the match; speed and autopilot go to the session directly. Fields not
// set here, the simulated link delays and loss among them, keep the defaults of FMatchSettings.
FMatchSettings MatchSettingsOf(const FMatchChoice& Choice)
{
    FMatchSettings Settings;
    Settings.Players = Choice.Players;
    Settings.GameMinutes = Choice.Minutes;
    Settings.MaxFrags = Choice.Frags;
    // A seed of 0 given on the command line is used as it is. Otherwise one is drawn at random,
    // and the callers print it so that it can be passed to --seed again.
    Settings.Seed = Choice.Seed ? *Choice.Seed : std::random_device()();
    return Settings;
}
} // namespace

int main(int argc, char** argv)
{
    CLI::App Program("KAZ: a space-combat deathmatch in a window. Practise against bots, watch a bot match, "
                     "host or join a LAN match.",
                     "kaz-play");
    // No subcommand is allowed and leads to the menus; two are a parse error.
    Program.require_subcommand(0, 1);
    FClientOptions Options;
    std::string OptionsDirectory;
    Program.add_option("--options-dir", OptionsDirectory,
                       "Folder of the options file (default: the working directory)");
    std::string MenuLog;
    Program.add_option("--menu-log", MenuLog,
                       "Write the menus' screens, dialogs and match list to this file");
    std::string Opener;
    Program.add_option("--opener", Opener, "The program that opens the manual (default: xdg-open)");
    bool bMenuAutopilot = false;
    // Read only by the games that the menus start; practice, host and join each have a flag of
    // their own.
    Program.add_flag("--autopilot", bMenuAutopilot, "A bot flies your ship in the games the menus start");
    std::vector<std::string> Presses;
    // Repeats are gathered in the order given, which is the order they are handed to the menus in.
    Program.add_option(
        "--press", Presses,
        "Press this menu button when it shows, or set a number field: LABEL=VALUE (repeat for a sequence)");
    AddClientOptions(Program, Options);
    // Set by the chosen subcommand's callback while parsing, and called at the very end of main.
    // The delay lets the options file be merged into Options before a game starts. The stored
    // function refers to locals of main, which are still alive at that point.
    std::function<int()> Chosen;

    FMatchChoice Practice;
    int32 Bots = 5;
    CLI::App* PracticeCommand = Program.add_subcommand("practice", "Fly against bot pilots");
    // The person takes one place, so 1 to 15 bots make 2 to 16 players, the most FMatchSettings
    // allows.
    PracticeCommand->add_option("--bots", Bots, "Bot pilots (default 5)")->check(CLI::Range(1, 15));
    PracticeCommand->add_option("--time", Practice.Minutes, "Match length in minutes")
        ->check(CLI::Range(1, 24 * 60));
    PracticeCommand->add_option("--frags", Practice.Frags, "Kill limit (0: none)")
        ->check(CLI::Range(0, 1000));
    PracticeCommand->add_option("--seed", Practice.Seed, "The match's seed");
    PracticeCommand->add_flag("--autopilot", Practice.bAutopilot, "A bot flies your ship");
    AddClientOptions(*PracticeCommand, Options);
    PracticeCommand->callback(
        [&]
        {
            Chosen = [&]
            {
                // Done when the game starts, once --bots has its final value: the default of 5
                // bots gives 6 players.
                Practice.Players = Bots + 1;
                FMatchSettings Settings = MatchSettingsOf(Practice);
                // Set even with --autopilot, which is passed separately to the session.
                Settings.bPersonFlies = true;
                std::printf("kaz-play: practice, seed %u\n", Settings.Seed);
                FMatchSession Session(Settings, 1.0, Practice.bAutopilot);
                return Play(Session, Options);
            };
        });

    FMatchChoice Watch;
    // Replaces the default of 6, which suits practice with its 5 bots and the person.
    Watch.Players = 4;
    CLI::App* WatchCommand = Program.add_subcommand("watch", "Watch a bot match (the one `kaz match` plays)");
    WatchCommand->add_option("--players", Watch.Players, "Players (default 4)")->check(CLI::Range(1, 16));
    WatchCommand->add_option("--seed", Watch.Seed, "The match's seed");
    WatchCommand->add_option("--time", Watch.Minutes, "Match length in minutes")
        ->check(CLI::Range(1, 24 * 60));
    WatchCommand->add_option("--frags", Watch.Frags, "Kill limit (0: none)")->check(CLI::Range(0, 1000));
    WatchCommand->add_option("--speed", Watch.Speed, "Game seconds per second (default 1)")
        ->check(CLI::Range(0.1, 64.0));
    // Goes straight into the shared client options, unlike the match options around it, because it
    // concerns the view and not the match.
    WatchCommand->add_flag("--overview", Options.bOverview,
                           "Start on the overview of the whole arena (O toggles it)");
    bool bBench = false;
    WatchCommand->add_flag("--bench", bBench,
                           "Drawing benchmark: the overview, one game frame per drawn frame, 1200 frames "
                           "unless --frames says otherwise, then the drawing and stepping times");
    AddClientOptions(*WatchCommand, Options);
    WatchCommand->callback(
        [&]
        {
            Chosen = [&]
            {
                // Fills in benchmark values without overriding the user's: --frames 300 stays 300,
                // while 0 or no value becomes 1200. Stepping a fixed number of game frames per
                // drawn frame makes the work independent of the wall clock's pace.
                if (bBench)
                {
                    Options.bOverview = true;
                    Options.bFigures = true;
                    Options.StepsPerFrame = Options.StepsPerFrame > 0 ? Options.StepsPerFrame : 1;
                    Options.Frames = Options.Frames > 0 ? Options.Frames : 1200;
                }
                const FMatchSettings Settings = MatchSettingsOf(Watch);
                std::printf("kaz-play: watching, seed %u\n", Settings.Seed);
                // bPersonFlies keeps its default of false here, so bots fly all the players and
                // the session gets no autopilot.
                FMatchSession Session(Settings, Watch.Speed, false);
                return Play(Session, Options);
            };
        });

    // The player's name: the options file's when it has one (read once the arguments are parsed).
    const auto Pseudo = [] { return USaveOptionsFile::GetCachedOptions().m_Pseudo; };

    // Most options write directly into this object. The name, player name, advertising and seed
    // are filled in only when the game starts, as they need converting, inverting or a fallback.
    FLanHostSettings HostSettings;
    std::string HostName = "KAZ";
    std::string HostPlayer;
    bool bNoAdvertise = false;
    bool bHostAutopilot = false;
    CLI::App* HostCommand = Program.add_subcommand("host", "Host a LAN match and fly in it");
    HostCommand->add_option("--name", HostName,
                            "The match name announced on the local network (default KAZ)");
    HostCommand->add_option("--as", HostPlayer, "Your player name");
    HostCommand->add_option("--max", HostSettings.MaxPlayers, "Most players, yours included (default 16)")
        ->check(CLI::Range(1, FLanHostSettings::MaxMaxPlayers));
    // The limit depends on --max, which may come later on the command line, so no fixed range is
    // attached here.
    HostCommand->add_option("--bots", HostSettings.Bots,
                            "Bot pilots that fill places of the match (default 0; at most --max - 1)");
    HostCommand->add_option("--time", HostSettings.GameMinutes, "Match length in minutes")
        ->check(CLI::Range(1, FLanHostSettings::MaxMinutes));
    HostCommand->add_option("--frags", HostSettings.MaxFrags, "Kill limit (0: none)")
        ->check(CLI::Range(0, 1000));
    HostCommand->add_option("--port", HostSettings.Port, "UDP port players join on (default 7777)");
    HostCommand->add_flag("--no-advertise", bNoAdvertise, "Announce nothing on the local network");
    HostCommand->add_flag("--autopilot", bHostAutopilot, "A bot flies your ship");
    AddClientOptions(*HostCommand, Options);
    HostCommand->callback(
        [&]
        {
            Chosen = [&]
            {
                // The player's name is taken from --as first, then from the options file, then
                // from the default in HostSettings. This has to run after main has set the options
                // file's directory and read it.
                HostSettings.Name = FString(HostName.c_str());
                HostSettings.bAdvertise = !bNoAdvertise;
                // A name travels inside the map URL, where "?" and "=" would start options of its own.
                HostSettings.PlayerName = MakeJoinName(!HostPlayer.empty()   ? FString(HostPlayer.c_str())
                                                       : !Pseudo().IsEmpty() ? Pseudo()
                                                                             : HostSettings.PlayerName);
                HostSettings.Seed = std::random_device()();
                // Runs after every field is filled in and before the session exists, so a refused
                // setting ends the program with one line and no window.
                if (const std::string Problem = HostSettings.Check(); !Problem.empty())
                {
                    std::fprintf(stderr, "kaz-play: %s\n", Problem.c_str());
                    return BadArguments;
                }
                FLanSession Session(HostSettings, bHostAutopilot);
                return Play(Session, Options);
            };
        });

    FLanJoinSettings JoinSettings;
    std::string JoinAddress;
    std::string JoinMatch;
    std::string JoinPlayer;
    bool bJoinAutopilot = false;
    CLI::App* JoinCommand = Program.add_subcommand("join", "Join a LAN match and fly in it");
    JoinCommand->add_option("address", JoinAddress,
                            "The host's address (default: the match heard on the network)");
    JoinCommand->add_option("--match", JoinMatch, "Without an address: the match of this name");
    JoinCommand->add_option("--as", JoinPlayer, "Your player name");
    JoinCommand->add_flag("--spectator", JoinSettings.bSpectator, "Watch the match as a spectator");
    JoinCommand->add_option("--port", JoinSettings.Port, "The host's UDP port (default 7777)");
    JoinCommand->add_flag("--autopilot", bJoinAutopilot, "A bot flies your ship");
    AddClientOptions(*JoinCommand, Options);
    JoinCommand->callback(
        [&]
        {
            Chosen = [&]
            {
                // An address left out is passed on empty, as is the match name.
                JoinSettings.Address = FString(JoinAddress.c_str());
                JoinSettings.MatchName = FString(JoinMatch.c_str());
                JoinSettings.PlayerName =
                    MakeJoinName(!JoinPlayer.empty() ? FString(JoinPlayer.c_str()) : Pseudo());
                // Unlike practice and watch, host and join offer no --seed and draw a new one each
                // time.
                JoinSettings.Seed = std::random_device()();
                FLanSession Session(JoinSettings, bJoinAutopilot);
                const int Status = Play(Session, Options);
                // A failure of the app itself takes precedence; only when it ends with 0 does the
                // session's own status decide, so a script can tell a failed join from a normal
                // end.
                return Status != 0 ? Status : Session.GetExitStatus();
            };
        });

    try
    {
        // Parsing also runs the callback of the subcommand used, which stores the game in Chosen
        // without starting it.
        Program.parse(argc, argv);
    }
    catch (const CLI::CallForHelp&)
    {
        // CallForHelp derives from ParseError, so its handler must come first, or asking for help
        // would be reported as a bad argument.
        std::fputs(Program.help().c_str(), stdout);
        return 0;
    }
    catch (const CLI::ParseError& Error)
    {
        std::fprintf(stderr, "kaz-play: %s (see kaz-play --help)\n", Error.what());
        return BadArguments;
    }
    // The options file's full-screen choice holds unless the command line asks for full screen.
    USaveOptionsFile::SetFileDirectory(OptionsDirectory);
    // Must follow SetFileDirectory(), which decides where the file is looked for.
    const StrucOptionsData Saved = USaveOptionsFile::ReadOptionFile(true);
    // Either side can turn full screen on and neither can turn it off, so a saved full-screen
    // choice cannot be undone from the command line.
    Options.Window.bFullscreen = Options.Window.bFullscreen || Saved.m_fullscreen;
    // The options' anti-aliasing: off, 2, 4 or 8 samples per pixel.
    Options.Window.Samples = Saved.m_FichierInit ? (1 << std::clamp(Saved.m_antiAliasing, 0, 3)) : 0;
    // The options' resolution (one of the display's modes) holds unless the command line gives a size.
    const std::vector<FDisplayMode> Modes = ListDisplayModes();
    // The saved resolution is an index into the modes of the present display, so it is checked
    // against both ends before use; one that does not fit leaves the size as it is. Giving just
    // --width or just --height sets the saved size aside altogether, and the other dimension keeps
    // its default.
    if (Saved.m_FichierInit && Saved.m_Resolution >= 0 &&
        Saved.m_Resolution < static_cast<int32>(Modes.size()) && !SizeGiven(Program))
    {
        Options.Window.Width = Modes[static_cast<size_t>(Saved.m_Resolution)].Width;
        Options.Window.Height = Modes[static_cast<size_t>(Saved.m_Resolution)].Height;
    }
    std::fflush(stdout);
    // Empty only when no subcommand was used, which means the menus.
    if (!Chosen)
    {
        // A player's game: the debug lines wait for F1.
        Options.bDebugLines = false;
        if (!Opener.empty())
        {
            UHyperlink::SetOpenerProgram(Opener);
        }
        // The menus call these to build a session when the person starts a game. They hold a
        // reference to bMenuAutopilot, which outlives them because Play() returns before main
        // does.
        FMenuGames Games;
        Games.Practice = [&](const FPracticeForm& Form) -> std::unique_ptr<FClientSession>
        {
            // The seed is drawn inside the function, so each practice game started from the menus
            // gets its own.
            return std::make_unique<FMatchSession>(
                FMenuSession::MakePracticeSettings(Form, std::random_device()()), 1.0, bMenuAutopilot);
        };
        Games.Host = [&](const FLanHostSettings& Settings) -> std::unique_ptr<FClientSession>
        {
            // The settings arrive as const, so a copy takes the seed and the menus' own settings
            // stay unchanged.
            FLanHostSettings Seeded = Settings;
            Seeded.Seed = std::random_device()();
            return std::make_unique<FLanSession>(Seeded, bMenuAutopilot);
        };
        Games.Join = [&](const FLanJoinSettings& Settings) -> std::unique_ptr<FClientSession>
        {
            FLanJoinSettings Seeded = Settings;
            Seeded.Seed = std::random_device()();
            return std::make_unique<FLanSession>(Seeded, bMenuAutopilot);
        };
        // Games is moved from here and must not be used afterwards.
        FMenuSession Menus(OptionsDirectory, FGameManual::FindBesideProgram(), std::move(Games));
        // The log is set up before the button presses are queued and the menus run, so a file that
        // cannot be written stops the program before a window opens.
        if (!MenuLog.empty() && !Menus.SetMenuLog(MenuLog))
        {
            std::fprintf(stderr, "kaz-play: cannot write %s\n", MenuLog.c_str());
            return 1;
        }
        for (const std::string& Label : Presses)
        {
            // Handed over before Play() starts the menus, in command-line order, so that a whole
            // sequence is ready from the first screen.
            Menus.GetScreens().GetTestHook().Press(Label);
        }
        return Play(Menus, Options);
    }
    // Runs the subcommand's game with the merged options; its result is the exit status.
    return Chosen();
}
