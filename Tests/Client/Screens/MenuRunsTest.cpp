// kaz-play alone, driven through its menus in a real window on a virtual display: buttons pressed by
// their labels (--press), what the menus went through read from --menu-log, the options file and the
// manual's opener checked from outside.

#include "Client/Screens/KazPlayRun.h"
#include "KAZ/Session_Finder/Udp_Test_Socket.h"
#include "Programs/Kaz_Process.h"
#include "Support/PrivateNetwork.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace
{
using namespace std::chrono_literals;

// Reads in binary so that options files can be compared byte for byte. A missing file gives an
// empty string, which the wait for the opener relies on.
std::string ReadFile(const std::string& Path)
{
    std::ifstream File(Path, std::ios::binary);
    std::stringstream Bytes;
    Bytes << File.rdbuf();
    return Bytes.str();
}

// The arguments that press each label in turn, then the log and the options folder.
std::string MenuArguments(const std::vector<std::string>& Presses, const FTemporaryDirectory& Folder)
{
    std::string Arguments = "--options-dir " + Folder.GetPath() + " --menu-log " + Folder.File("menu.log");
    for (const std::string& Label : Presses)
    {
        // The quotes carry a label such as Find a LAN match through the shell as one argument, so
        // a label cannot itself contain a single quote.
        Arguments += " --press '" + Label + "'";
    }
    return Arguments;
}

// Gives each test a folder of its own for options, log and pictures, so a test begins without an
// options file unless it writes one.
class MenuRuns : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const std::string Why = KazPlay::WhyNoDisplay(); !Why.empty())
        {
            // Skipping in SetUp also keeps the test body from running.
            GTEST_SKIP() << Why;
        }
        // SDL's dummy driver needs no sound device. The variable is inherited by each kaz-play
        // started afterwards.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    FTemporaryDirectory Folder;
};

TEST_F(MenuRuns, TheOptionsScreenWritesTheFileAndRestoresEveryControlFromIt)
{
    // No file yet: the menu says so once; Apply writes the defaults, byte for byte.
    const FKazPlayRun First =
        KazPlay::Run(MenuArguments({"OK", "Options", "Apply"}, Folder) + " --frames 8 --screenshot-every 8",
                     Folder.GetPath());
    ASSERT_EQ(First.ExitStatus, 0) << First.Errors;
    EXPECT_NE(ReadFile(Folder.File("menu.log")).find("message: No options file yet"), std::string::npos);
    EXPECT_EQ(ReadFile(Folder.File("SaveOptionsFile.txt")),
              "60\n80\n0\n0\n100\n2\n2\n2\n2\n0\n0\n50\n50\nPlayer\n0\nKAZ\n1\n0");

    // A file of other values: every control shows its value, so Apply writes the file back unchanged.
    const std::string Chosen = "35\n70\n0\n0\n75\n3\n1\n0\n3\n0\n1\n40\n60\nPilot\n1\nArena\n1\n1";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // kaz-play starts. Of its 18 values 14 differ from the defaults, so a control that ignored the
    // file would change what Apply writes.
    std::ofstream(Folder.File("SaveOptionsFile.txt"), std::ios::binary) << Chosen;
    const FKazPlayRun Second = KazPlay::Run(
        MenuArguments({"Options", "Apply"}, Folder) + " --frames 8 --screenshot-every 8", Folder.GetPath());
    ASSERT_EQ(Second.ExitStatus, 0) << Second.Errors;
    const std::string Log = ReadFile(Folder.File("menu.log"));
    // The first run logged a message to this same path, so the check also needs the second run to
    // begin its log afresh.
    EXPECT_EQ(Log.find("message:"), std::string::npos) << Log;
    EXPECT_EQ(ReadFile(Folder.File("SaveOptionsFile.txt")), Chosen);
    FImage Shot;
    ASSERT_TRUE(Shot.ReadPng(Folder.File("frame-000008.png")));
    EXPECT_GT(KazPlay::CountLit(Shot), 20000) << "the options screen is drawn";
}

// A small shell script serves as the opener and writes its first argument to a file, which shows
// what kaz-play handed over.
TEST_F(MenuRuns, HelpHandsTheInstalledManualToTheOpener)
{
    const std::string Opener = Folder.File("opener");
    std::ofstream(Opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << Folder.File("opened") << "'\n";
    // A file made by ofstream is not executable until its mode is changed.
    chmod(Opener.c_str(), 0755);
    const FKazPlayRun Run = KazPlay::Run(
        MenuArguments({"OK", "Help"}, Folder) + " --opener " + Opener + " --frames 30", Folder.GetPath());
    ASSERT_EQ(Run.ExitStatus, 0) << Run.Errors;
    // The manual is expected in the same folder as the kaz-play program.
    const std::string Manual =
        (std::filesystem::path(KAZ_PLAY_PATH).parent_path() / "kaz-manual.html").string();
    std::string Opened;
    // The opener can outlive kaz-play, so its file is polled for up to 400 x 10 ms, about 4
    // seconds plus reading time.
    for (int Tries = 0; Tries < 400 && Opened.empty(); ++Tries)
    {
        std::this_thread::sleep_for(10ms);
        Opened = ReadFile(Folder.File("opened"));
    }
    EXPECT_EQ(Opened, Manual + "\n");
    const std::string Page = ReadFile(Manual);
    for (const char* Section : {"id=\"controls\"", "id=\"rules\"", "id=\"host\"", "id=\"join\""})
    {
        EXPECT_NE(Page.find(Section), std::string::npos) << Section;
    }
}

// These listen on the beacon group and host on the game's port: a private network namespace, the
// group's lock.
class MenuRuns_Beacon_Group : public MenuRuns
{
protected:
    void SetUp() override
    {
        KAZ_REQUIRE_PRIVATE_NETWORK();
        // The override hides the base SetUp, so the display check and sound setting have to be
        // called for. It comes last because a skip inside it returns only from that function.
        MenuRuns::SetUp();
    }
};

// Repeated presses of a column go from ascending to descending to unsorted, which is why Players
// is pressed three times. The row is selected again before Join, after the sorting.
TEST_F(MenuRuns_Beacon_Group, TheListSortsTwoMatchesByEachColumnJoinsOneAndPlays)
{
    // A real host on this namespace's loopback, and a second match announced from another address.
    Kaz_Process Host({"host", "--name", "Zulu", "--time", "1"});
    ASSERT_TRUE(Host.started());
    std::atomic<bool> bAnnouncing = true;
    std::thread Other(
        [&]
        {
            // Sends from a loopback address other than the host's, so the list has two addresses
            // to sort.
            Udp_Test_Socket Sender("127.0.0.2", 0);
            while (bAnnouncing)
            {
                // Announced again every half second, so the list can hear it whenever its screen
                // opens. The 3 and 8 return in the expected row as 3 / 8.
                Sender.send(Beacon_Bytes("alpha", 3, 8), "226.162.53.46", 15502);
                std::this_thread::sleep_for(500ms);
            }
        });
    const FKazPlayRun Run =
        KazPlay::Run(MenuArguments({"OK", "Find a LAN match", "Row Zulu", "Name", "Name", "Address",
                                    "Address", "Players", "Players", "Players", "Row Zulu", "Join"},
                                   Folder) +
                         " --frames 900 --screenshot-every 150",
                     Folder.GetPath());
    // The thread is stopped and joined before the first assertion that follows, since a failed
    // ASSERT returns from the test and destroying a joinable std::thread terminates the process.
    bAnnouncing = false;
    Other.join();
    Host.signal(SIGINT);
    const Kaz_Result Hosted = Host.wait(20s);
    ASSERT_EQ(Run.ExitStatus, 0) << Run.Errors;

    const std::string Log = ReadFile(Folder.File("menu.log"));
    const std::string Zulu = "Zulu 127.0.0.1 1 / 16";
    const std::string Alpha = "alpha 127.0.0.2 3 / 8";
    // Name orders the two rows opposite to address and players, so sorting by name in place of
    // either would show. Alpha comes before Zulu only if case is ignored, because in ASCII a
    // capital Z sorts before a small a.
    const std::pair<std::string, std::string> Sorts[] = {
        {"name ascending", Alpha + ", " + Zulu},    {"name descending", Zulu + ", " + Alpha},
        {"address ascending", Zulu + ", " + Alpha}, {"address descending", Alpha + ", " + Zulu},
        {"players ascending", Zulu + ", " + Alpha}, {"players descending", Alpha + ", " + Zulu},
    };
    for (const auto& [Sort, Rows] : Sorts)
    {
        // The sort line and the rows right after it are matched as one text, which ties each order
        // to its own press.
        EXPECT_NE(Log.find("sort: " + Sort + "\nmatches: " + Rows + "\n"), std::string::npos) << Sort << "\n"
                                                                                              << Log;
    }
    EXPECT_NE(Log.find("sort: players unsorted\n"), std::string::npos) << Log;
    EXPECT_NE(Log.find("Connecting -> InMatch"), std::string::npos) << Log;
    // The pictures taken in the match show the person flying in the host's arena.
    EXPECT_TRUE(std::any_of(Run.Hud.begin(), Run.Hud.end(),
                            [](const nlohmann::json& Hud) { return Hud.value("flying", false); }))
        << Log;
    EXPECT_NE(Hosted.Exit_Status, -1) << Hosted.Errors;
}

TEST_F(MenuRuns_Beacon_Group, AFullHostRefusesWithItsTextAndTheListComesBack)
{
    // A host counts its own player, as the 1 / 16 of Zulu's row shows, so a maximum of 1 is
    // already reached when kaz-play tries to join.
    Kaz_Process Host({"host", "--name", "Full", "--max", "1", "--time", "1"});
    ASSERT_TRUE(Host.started());
    const FKazPlayRun Run =
        KazPlay::Run(MenuArguments({"OK", "Find a LAN match", "Row Full", "Join"}, Folder) + " --frames 600",
                     Folder.GetPath());
    Host.signal(SIGINT);
    Host.wait(20s);
    ASSERT_EQ(Run.ExitStatus, 0) << Run.Errors;
    const std::string Log = ReadFile(Folder.File("menu.log"));
    EXPECT_NE(Log.find("message: Match is full !\n"), std::string::npos) << Log;
    // The refusal has to lead back to the list of matches, not leave the menu connecting.
    EXPECT_NE(Log.find("Connecting -> FindMatch"), std::string::npos) << Log;
}
TEST_F(MenuRuns_Beacon_Group, TheHostScreensBotsJoinTheHostedMatch)
{
    // While the window hosts, the beacon heard on this namespace tells how many players logged in.
    std::atomic<bool> bRunning = true;
    // Stays at -1 when no matching beacon was heard, which sets that apart from a match with too
    // few players.
    std::atomic<int> MostAnnounced = -1;
    std::thread Listener(
        [&]
        {
            while (bRunning)
            {
                // Each browse listens for 1.5 seconds and the flag is read only between browses,
                // so the join below can wait for one to finish.
                const Kaz_Result Heard = Run_Kaz({"browse", "--json", "--for", "1.5"});
                const nlohmann::json Entries = nlohmann::json::parse(Heard.Output, nullptr, false);
                // Output that is not a JSON array, a failed parse included, is replaced by an
                // empty array and the loop does nothing.
                for (const nlohmann::json& Entry : Entries.is_array() ? Entries : nlohmann::json::array())
                {
                    // KAZ is the match name in the default options, which apply because the folder
                    // has no file; 6 is the Most players value pressed below.
                    if (Entry.value("Name", "") == "KAZ" && Entry.value("Max_players", 0) == 6)
                    {
                        // The highest count is kept because players log in one after another and
                        // early beacons show fewer. Loading and storing separately loses nothing,
                        // as this thread alone writes the value.
                        MostAnnounced = std::max(MostAnnounced.load(), Entry.value("Players_count", -1));
                    }
                }
            }
        });
    const FKazPlayRun Run = KazPlay::Run(
        MenuArguments({"OK", "Host a LAN match", "Most players=6", "Bots to fill=3", "Host"}, Folder) +
            " --frames 600",
        Folder.GetPath());
    bRunning = false;
    // Joined before MostAnnounced is read, so the last browse is counted, and before an ASSERT can
    // leave the test.
    Listener.join();
    ASSERT_EQ(Run.ExitStatus, 0) << Run.Errors;
    const std::string Log = ReadFile(Folder.File("menu.log"));
    EXPECT_NE(Log.find("Connecting -> InMatch"), std::string::npos) << Log;
    // The host's own player and its three bots.
    EXPECT_EQ(MostAnnounced, 4) << Log;
}

TEST_F(MenuRuns, HostingRefusesBotsThatLeaveNoPlaceForThePerson)
{
    std::string Output;
    // RunCommand captures standard output only, so 2>&1 brings the error text into Output. Four
    // bots in a match of four leave 4 - 4 = 0 places, and the host's player needs one.
    const int Status =
        KazPlay::RunCommand(std::string(KAZ_PLAY_PATH) + " host --max 4 --bots 4 2>&1", Output);
    EXPECT_EQ(Status, 2) << Output;
    EXPECT_NE(Output.find("kaz-play: --bots 4 leaves no room for the host's own player"), std::string::npos)
        << Output;
}
} // namespace
