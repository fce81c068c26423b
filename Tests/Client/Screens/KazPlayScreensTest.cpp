// kaz-play in real windows on a virtual display: a few seconds of practice and of watching, and what the
// pictures show. Every run steps a fixed number of game frames per drawn frame, so a seed gives the same
// pictures each time.

#include "Client/Screens/KazPlayRun.h"

#include "Client/Render/PlayerColors.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
#define SKIP_WITHOUT_DISPLAY()                                                                               \
    if (const std::string Why = KazPlay::WhyNoDisplay(); !Why.empty())                                       \
    {                                                                                                        \
        GTEST_SKIP() << Why;                                                                                 \
    }

std::string WriteScript(const FTemporaryDirectory& Directory, const std::string& Text)
{
    const std::string Path = Directory.File("input.txt");
    std::ofstream(Path) << Text;
    return Path;
}

constexpr uint8 CrosshairGreen[3] = {120, 255, 160};
constexpr uint8 ScoreboardBorder[3] = {90, 140, 220};
constexpr uint8 WarningRed[3] = {255, 60, 40};

// Of the points on the crosshair circle, how many show its colour.
int32 CrosshairPoints(const FImage& Image, const nlohmann::json& Hud)
{
    const float CentreX = Hud["centre"][0];
    const float CentreY = Hud["centre"][1];
    const float Radius = Hud["radius"];
    int32 Found = 0;
    for (int32 Step = 0; Step < 36; ++Step)
    {
        const float Angle = 6.2831853f * static_cast<float>(Step) / 36.f;
        const int32 X = static_cast<int32>(std::lround(CentreX + Radius * std::cos(Angle)));
        const int32 Y = static_cast<int32>(std::lround(CentreY + Radius * std::sin(Angle)));
        Found += KazPlay::CountHue(Image, X - 1, Y - 1, X + 2, Y + 2, CrosshairGreen) > 0 ? 1 : 0;
    }
    return Found;
}

TEST(KazPlayScreens, PracticeShowsTheArenaTheCrosshairAndABoxFramingEachAimedShip)
{
    SKIP_WITHOUT_DISPLAY();
    FTemporaryDirectory Directory;
    const FKazPlayRun Run =
        KazPlay::Run("practice --seed 5 --bots 5 --autopilot --frames 240 --steps-per-frame 4 "
                     "--screenshot-every 10",
                     Directory.GetPath());
    ASSERT_EQ(Run.ExitStatus, 0) << Run.Errors;
    ASSERT_EQ(Run.Shots.size(), 24u) << Run.Errors;
    int32 BoxesChecked = 0;
    for (size_t Index = 0; Index < Run.Shots.size(); ++Index)
    {
        const FImage& Shot = Run.Shots[Index];
        const nlohmann::json& Hud = Run.Hud[Index];
        SCOPED_TRACE(Hud.value("screenshot", ""));
        EXPECT_EQ(Shot.Width, 1280);
        EXPECT_EQ(Shot.Height, 720);
        // Stars, rocks and the HUD: never a blank picture.
        EXPECT_GT(KazPlay::CountLit(Shot), 2000);
        if (!Hud["flying"])
        {
            continue;
        }
        EXPECT_FLOAT_EQ(Hud["centre"][0].get<float>(), 640.f);
        EXPECT_FLOAT_EQ(Hud["centre"][1].get<float>(), 360.f);
        EXPECT_GE(CrosshairPoints(Shot, Hud), 30);
        for (const nlohmann::json& Box : Hud["boxes"])
        {
            uint8 Color[3];
            GetPlayerColorBytes(Box["PlayerId"], Color[0], Color[1], Color[2]);
            const int32 MinX = static_cast<int32>(Box["min"][0].get<float>());
            const int32 MinY = static_cast<int32>(Box["min"][1].get<float>());
            const int32 MaxX = static_cast<int32>(Box["max"][0].get<float>());
            const int32 MaxY = static_cast<int32>(Box["max"][1].get<float>());
            // Inside the box (its outline, drawn 4 pixels outside, left out): that ship's colour.
            EXPECT_GE(KazPlay::CountHue(Shot, MinX + 1, MinY + 1, MaxX, MaxY, Color), 3) << Box.dump();
            ++BoxesChecked;
        }
    }
    EXPECT_GT(BoxesChecked, 0) << "no ship was ever under the crosshair";
}

TEST(KazPlayScreens, TheScoreboardShowsWhileTabIsHeld)
{
    SKIP_WITHOUT_DISPLAY();
    FTemporaryDirectory Directory;
    const std::string Script = WriteScript(Directory, "0 hold W\n30 hold Tab\n50 release Tab\n");
    const FKazPlayRun Run = KazPlay::Run(
        "practice --seed 9 --bots 3 --frames 60 --steps-per-frame 2 --screenshot-every 10 --input " + Script,
        Directory.GetPath());
    ASSERT_EQ(Run.ExitStatus, 0) << Run.Errors;
    ASSERT_EQ(Run.Shots.size(), 6u) << Run.Errors;
    for (size_t Index = 0; Index < Run.Shots.size(); ++Index)
    {
        const int64 Frame = Run.Hud[Index]["frame"];
        // Screenshot N shows drawn frame N - 1: Tab is held over frames 30 to 49.
        const bool bHeld = Frame - 1 >= 30 && Frame - 1 < 50;
        SCOPED_TRACE(Frame);
        EXPECT_EQ(Run.Hud[Index]["scoreboard"].get<bool>(), bHeld);
        const int32 Border = KazPlay::CountNear(Run.Shots[Index], 0, 0, 1280, 720, ScoreboardBorder, 12);
        if (bHeld)
        {
            EXPECT_GT(Border, 1000);
        }
        else
        {
            EXPECT_LT(Border, 100);
        }
    }
}

// The options file of the person's machine reaches the game started from the command line: its view
// (from behind) and its ship's paint (gold), so the person's own ship shows gold below the crosshair.
TEST(KazPlayScreens, TheOptionsViewAndPaintReachTheGame)
{
    SKIP_WITHOUT_DISPLAY();
    FTemporaryDirectory Directory;
    // Volumes, resolution (none), windowed, render scale, qualities, controls, name, ship type 3 (gold),
    // match name, a file the menus wrote, view type 1 (third person).
    std::ofstream(Directory.File("SaveOptionsFile.txt"))
        << "50 50 -1 0 100 0 2 2 2 0 0 50 50 Tester 3 KAZ 1 1\n";
    const FKazPlayRun Run =
        KazPlay::Run("--options-dir " + Directory.GetPath() +
                         " practice --seed 5 --bots 3 --autopilot --frames 40 --steps-per-frame 4 "
                         "--screenshot-every 40",
                     Directory.GetPath());
    ASSERT_EQ(Run.ExitStatus, 0) << Run.Errors;
    ASSERT_EQ(Run.Shots.size(), 1u) << Run.Errors;
    ASSERT_TRUE(Run.Hud[0]["flying"].get<bool>());
    const FColor4 Paint = GetShipPaint(3);
    const uint8 Gold[3] = {static_cast<uint8>(Paint.R * 255.f), static_cast<uint8>(Paint.G * 255.f),
                           static_cast<uint8>(Paint.B * 255.f)};
    EXPECT_GT(KazPlay::CountHue(Run.Shots[0], 540, 440, 740, 600, Gold), 2000);
}

TEST(KazPlayScreens, FlyingOutOfTheArenaShowsTheWarning)
{
    SKIP_WITHOUT_DISPLAY();
    FTemporaryDirectory Directory;
    // Full throttle straight ahead until the arena is far behind.
    const std::string Script = WriteScript(Directory, "0 hold W\n");
    const FKazPlayRun Run = KazPlay::Run(
        "practice --seed 3 --bots 3 --frames 130 --steps-per-frame 10 --screenshot-every 10 --input " +
            Script,
        Directory.GetPath());
    ASSERT_EQ(Run.ExitStatus, 0) << Run.Errors;
    ASSERT_EQ(Run.Shots.size(), 13u) << Run.Errors;
    int32 Outside = 0;
    for (size_t Index = 0; Index < Run.Shots.size(); ++Index)
    {
        const nlohmann::json& Hud = Run.Hud[Index];
        SCOPED_TRACE(Hud.value("screenshot", ""));
        const int32 Red = KazPlay::CountNear(Run.Shots[Index], 300, 150, 980, 260, WarningRed, 30);
        if (Hud["outOfBounds"] && Hud["flying"])
        {
            ++Outside;
            EXPECT_GT(Red, 1500);
        }
        else
        {
            EXPECT_LT(Red, 300);
        }
    }
    EXPECT_GT(Outside, 0) << "the ship never left the arena";
}

// The lines of the kill feed and of the standing, as both programs print them.
std::string FeedAndStanding(const std::string& Output)
{
    std::istringstream Lines(Output);
    std::string Line;
    std::string Kept;
    while (std::getline(Lines, Line))
    {
        if (Line.rfind("[", 0) == 0 || Line.rfind("RANK", 0) == 0 ||
            (Line.size() > 4 && Line.find_first_not_of(" 0123456789") == 4))
        {
            Kept += Line + "\n";
        }
    }
    return Kept;
}

TEST(KazPlayScreens, WatchingPlaysTheMatchThatKazMatchPlays)
{
    SKIP_WITHOUT_DISPLAY();
    FTemporaryDirectory Directory;
    const FKazPlayRun Watched =
        KazPlay::Run("watch --players 3 --seed 5 --time 1 --steps-per-frame 120 --screenshot-every 2",
                     Directory.GetPath());
    ASSERT_EQ(Watched.ExitStatus, 0) << Watched.Errors;
    std::string Played;
    ASSERT_EQ(KazPlay::RunCommand(KAZ_PROGRAM_PATH " match --players 3 --seed 5 --time 1", Played), 0);
    const std::string Feed = FeedAndStanding(Played);
    EXPECT_NE(Feed.find("RANK"), std::string::npos) << Played;
    EXPECT_EQ(FeedAndStanding(Watched.Output), Feed);
    ASSERT_FALSE(Watched.Shots.empty());
    // The last pictures are of the match's end: the scoreboard.
    bool bEndShown = false;
    for (const nlohmann::json& Hud : Watched.Hud)
    {
        bEndShown = bEndShown || (Hud["matchOver"] && Hud["scoreboard"]);
    }
    EXPECT_TRUE(bEndShown);
}
} // namespace
