/*
 * Drives the whole menu through ImGui frames and checks what is shown, which screen follows and
 * what each press asks the game to do. A press is queued in the test hook and taken while a later
 * frame is drawn; the actions returned by that frame are the menu's requests to the game. The
 * tests also play the game's part by reporting connecting, started, refused or lost matches.
 * Options, manual and opener script live in a temporary folder, so a second Start behaves like a
 * restart of the program.
 */
#include "Client/Menus/MenuScreens.h"

#include "KAZ/Session_Finder/Udp_Test_Socket.h"
#include "Session_Finder/Session_Manager.h"
#include "Settings/Hyperlink.h"
#include "Settings/SaveOptionsFile.h"
#include "Support/PrivateNetwork.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace
{
using namespace std::chrono_literals;

// The menus driven frame by frame through ImGui without a window: what they draw is listed by the test
// hook, and buttons are pressed by their labels.
class MenuScreensTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ImGui::CreateContext();
        ImGuiIO& Io = ImGui::GetIO();
        Io.DisplaySize = ImVec2(1280.f, 720.f);
        Io.DeltaTime = 1.f / 60.f;
        // Keeps ImGui from saving window positions to a file, which would carry over into later
        // runs.
        Io.IniFilename = nullptr;
        unsigned char* Pixels = nullptr;
        int Width = 0;
        int Height = 0;
        // The pixels are not used. Asking for them builds the font atlas, which ImGui needs before
        // the first frame and which a renderer would normally request.
        Io.Fonts->GetTexDataAsRGBA32(&Pixels, &Width, &Height);
        std::ofstream(Folder.File(FGameManual::FileName)) << "<html></html>\n";
    }
    void TearDown() override
    {
        // The menus go first, while the ImGui context they were drawn with still exists. The
        // opener and the options directory are static settings, so they are reset for the tests
        // that follow.
        Menus.reset();
        ImGui::DestroyContext();
        UHyperlink::SetOpenerProgram(UHyperlink::DefaultOpenerProgram);
        USaveOptionsFile::SetFileDirectory("");
    }

    // Calling this again replaces the menus, so references taken from the earlier object are no
    // longer valid. The new object reads the same folder and finds the options an earlier one
    // applied.
    FMenuScreens& Start()
    {
        Menus = std::make_unique<FMenuScreens>(Folder.GetPath(), FGameManual::FindIn(Folder.GetPath()));
        return *Menus;
    }

    // NewFrame and Render must come in pairs around Draw. The clock is passed in rather than read
    // from the system, so a test can move the menus' time forward by itself.
    FMenuActions Frame()
    {
        ImGui::NewFrame();
        Clock += 1.0 / 60.0;
        const FMenuActions Actions = Menus->Draw(Clock);
        ImGui::Render();
        return Actions;
    }

    // Presses a button and draws frames until the press is taken; what the pressing frame asked for.
    FMenuActions Press(const std::string& Label)
    {
        Menus->GetTestHook().Press(Label);
        // The button may not be drawn in the first frame, so up to five are tried. Actions from
        // frames before the press is taken are dropped. If no frame takes it, the test is marked
        // as failed but goes on with empty actions.
        for (int Frames = 0; Frames < 5 && Menus->GetTestHook().HasPending(); ++Frames)
        {
            const FMenuActions Actions = Frame();
            if (!Menus->GetTestHook().HasPending())
            {
                return Actions;
            }
        }
        ADD_FAILURE() << "no button \"" << Label << "\" was drawn";
        return {};
    }

    bool Shows(const std::string& Text)
    {
        // Draws a frame first, so the answer reflects changes made since the last one. This also
        // advances the clock and can take a press that is still waiting.
        Frame();
        return Menus->GetTestHook().Showed(Text);
    }

    FTemporaryDirectory Folder;
    std::unique_ptr<FMenuScreens> Menus;
    double Clock = 1000.0;
};

TEST_F(MenuScreensTest, AMissingOptionsFileIsToldOnceAndApplyWritesIt)
{
    Start();
    EXPECT_TRUE(Shows("No options file yet"));
    Press("OK");
    EXPECT_FALSE(Shows("No options file yet"));
    EXPECT_EQ(Menus->GetScreen(), EMenuScreen::MainMenu);

    Press("Options");
    // Changing the edited options directly stands in for moving the controls on the screen.
    Menus->GetOptions().GetEdited().m_musicvolume = 33;
    Menus->GetOptions().GetEdited().m_Pseudo = "Ace";
    EXPECT_TRUE(Press("Apply").bOptionsApplied);
    std::ifstream File(Folder.File(USaveOptionsFile::FileName));
    std::string First;
    File >> First;
    // The music volume is the first value in the file, so reading one word is enough.
    EXPECT_EQ(First, "33");

    // The file now exists, so no notice covers the main menu and no OK is needed before the next
    // press.
    Start();
    EXPECT_FALSE(Shows("options file"));
    EXPECT_EQ(Menus->GetLiveOptions().m_musicvolume, 33);
    // The host screen offers the options' match name; the host's player takes the options' name.
    Press("Host a LAN match");
    const FMenuActions Hosted = Press("Host");
    ASSERT_TRUE(Hosted.Host.has_value());
    EXPECT_EQ(Hosted.Host->Name, FString("KAZ"));
    EXPECT_EQ(Hosted.Host->PlayerName, FString("Ace"));
}

TEST_F(MenuScreensTest, HelpOpensTheManualOrShowsWhereItIs)
{
    const std::string Opener = Folder.File("opener");
    std::ofstream(Opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << Folder.File("opened") << "'\n";
    chmod(Opener.c_str(), 0755);
    UHyperlink::SetOpenerProgram(Opener);
    Start();
    Press("OK");
    Press("Help");
    const std::string Manual = FGameManual::FindIn(Folder.GetPath());
    EXPECT_TRUE(Shows("opens in your browser"));
    EXPECT_TRUE(Shows(Manual));
    std::string Opened;
    // Up to 2000 tries of 5 ms wait about ten seconds for the script, which runs as its own
    // process. Reading with >> leaves out the newline that printf adds.
    for (int Tries = 0; Tries < 2000 && Opened.empty(); ++Tries)
    {
        std::this_thread::sleep_for(5ms);
        std::ifstream(Folder.File("opened")) >> Opened;
    }
    EXPECT_EQ(Opened, Manual);

    // Leaves the help screen so that pressing Help again runs the opener anew, this time with a
    // program that does not exist.
    Press("Back");
    UHyperlink::SetOpenerProgram("kaz-no-such-opener");
    Press("Help");
    EXPECT_TRUE(Shows("No program to open the manual"));
    EXPECT_TRUE(Shows(Manual));
}

TEST_F(MenuScreensTest, ThePauseOverlayResumesOrLeavesAndALostHostIsTold)
{
    Start();
    Press("OK");
    Menus->OnConnecting("Joining 10.0.0.7");
    EXPECT_TRUE(Shows("Joining 10.0.0.7"));
    Menus->OnMatchStarted();
    Menus->Escape();
    EXPECT_TRUE(Shows("Resume"));
    Press("Resume");
    EXPECT_EQ(Menus->GetScreen(), EMenuScreen::InMatch);

    // Options from the pause overlay change the sound and controls at once, and go back to it.
    Menus->Escape();
    Press("Options");
    Menus->GetOptions().GetEdited().m_soundvolume = 5;
    // The live options follow the edited ones before Apply is pressed, so the player hears the
    // change at once. Back without Apply discards the edit, hence the different value below.
    EXPECT_EQ(Menus->GetLiveOptions().m_soundvolume, 5);
    Press("Back");
    EXPECT_EQ(Menus->GetScreen(), EMenuScreen::Paused);
    EXPECT_NE(Menus->GetLiveOptions().m_soundvolume, 5);
    EXPECT_TRUE(Press("Leave match").bLeaveMatch);
    EXPECT_EQ(Menus->GetScreen(), EMenuScreen::MainMenu);

    Menus->OnMatchStarted();
    Menus->OnHostLeft("Host has left the game.");
    EXPECT_TRUE(Shows("Host has left the game."));
    Press("OK");
    EXPECT_EQ(Menus->GetScreen(), EMenuScreen::MainMenu);
}

// The match list listens on the beacon group: a private network namespace and the group's lock.
class MenuScreens_Beacon_Group : public MenuScreensTest
{
protected:
    void SetUp() override
    {
        KAZ_REQUIRE_PRIVATE_NETWORK();
        MenuScreensTest::SetUp();
        // Starts from a session manager without matches left by earlier tests. TearDown sets it up
        // again for later ones, after the menus that use it are gone.
        USession_Manager::Deinitialize_Session_Manager();
    }
    void TearDown() override
    {
        MenuScreensTest::TearDown();
        USession_Manager::Deinitialize_Session_Manager();
        USession_Manager::Initialize_Session_Manager();
    }
};

TEST_F(MenuScreens_Beacon_Group, TheListJoinsTheChosenMatchAndARefusalReturnsToIt)
{
    Start();
    Press("OK");
    Press("Find a LAN match");
    EXPECT_TRUE(Shows("No match heard yet"));

    // Each socket sends from its own loopback address, which is how the list can tell the two
    // matches apart. Port 0 lets the system choose a free one.
    Udp_Test_Socket First("127.0.0.2", 0);
    Udp_Test_Socket Second("127.0.0.3", 0);
    for (int Pass = 0; Pass < 100 && Menus->GetBrowser().GetRows().size() < 2; ++Pass)
    {
        // A pass lasts about 50 ms, so each match announces itself twice a second. The menus'
        // clock gains a full second per pass, running about twenty times faster than real time.
        if (Pass % 10 == 0)
        {
            First.send(Beacon_Bytes("beta", 16, 16), "226.162.53.46", 15502);
            Second.send(Beacon_Bytes("alpha", 1, 8), "226.162.53.46", 15502);
        }
        std::this_thread::sleep_for(50ms);
        Clock += 1.0;
        Frame();
    }
    ASSERT_EQ(Menus->GetBrowser().GetRows().size(), 2u);
    // One click on the header sorts by name ascending, which puts "alpha" before "beta" whichever
    // was heard first.
    Press("Name");
    EXPECT_EQ(Menus->GetBrowser().GetRows()[0].ShownName, "alpha");
    EXPECT_TRUE(Shows("16 / 16"));

    Press("Row beta");
    const FMenuActions Asked = Press("Join");
    ASSERT_TRUE(Asked.Join.has_value());
    EXPECT_EQ(Asked.Join->Address, FString("127.0.0.2"));

    Menus->OnConnecting("Joining beta");
    Menus->OnRefused("Match is full !");
    EXPECT_TRUE(Shows("Match is full !"));
    Press("OK");
    EXPECT_EQ(Menus->GetScreen(), EMenuScreen::FindMatch);
    // The list listens again.
    EXPECT_TRUE(USession_Manager::Stop_Auditor());
}
} // namespace
