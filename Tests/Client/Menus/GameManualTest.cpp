/*
 * Checks that the manual is found in a folder and handed to an opener program, and that its path
 * is still reported when no opener can run. The fixture puts a small manual and a shell script in
 * a temporary folder; the script stands for the browser and writes its argument to a file that the
 * test then reads back.
 */
#include "Client/Menus/GameManual.h"

#include "Settings/Hyperlink.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace
{
using namespace std::chrono_literals;

// The opener may still be running when Open returns, and the shell creates its output file before
// printf fills it. Polling until the text ends in a newline avoids taking an empty or half-written
// file. After ten seconds the result is an empty string, which fails the caller's comparison.
std::string ReadWhenWritten(const std::string& Path)
{
    const auto GiveUp = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < GiveUp)
    {
        std::ifstream File(Path);
        std::stringstream Text;
        Text << File.rdbuf();
        if (!Text.str().empty() && Text.str().back() == '\n')
        {
            return Text.str();
        }
        std::this_thread::sleep_for(5ms);
    }
    return {};
}

class GameManualTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::ofstream(Folder.File(FGameManual::FileName)) << "<html></html>\n";
        // An opener that writes down the one argument it was given.
        const std::string Script = Folder.File("opener");
        std::ofstream(Script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << Folder.File("opened") << "'\n";
        // Without the execute permission the script could not be started as a program.
        chmod(Script.c_str(), 0755);
    }
    // The opener program is a static setting, so it would outlast this test and point into a
    // deleted folder.
    void TearDown() override { UHyperlink::SetOpenerProgram(UHyperlink::DefaultOpenerProgram); }

    FTemporaryDirectory Folder;
};

TEST_F(GameManualTest, HelpHandsTheManualsPathToTheOpener)
{
    UHyperlink::SetOpenerProgram(Folder.File("opener"));
    const std::string Manual = FGameManual::FindIn(Folder.GetPath());
    ASSERT_EQ(Manual, std::filesystem::path(Folder.File(FGameManual::FileName)).lexically_normal().string());

    const FHelpOutcome Outcome = FGameManual::Open(Manual);
    EXPECT_TRUE(Outcome.bOpened);
    EXPECT_EQ(ReadWhenWritten(Folder.File("opened")), Manual + "\n");
}

TEST_F(GameManualTest, WithoutAnOpenerThePathIsShownInstead)
{
    UHyperlink::SetOpenerProgram("kaz-no-such-opener");
    const std::string Manual = FGameManual::FindIn(Folder.GetPath());
    const FHelpOutcome Outcome = FGameManual::Open(Manual);
    EXPECT_FALSE(Outcome.bOpened);
    EXPECT_EQ(Outcome.ManualPath, Manual);
}

TEST_F(GameManualTest, AFolderWithoutTheManualHasNone)
{
    // The folder "elsewhere" is never created, so a missing folder must behave like one without
    // the manual.
    EXPECT_EQ(FGameManual::FindIn(Folder.File("elsewhere")), "");
    EXPECT_FALSE(FGameManual::Open("").bOpened);
}
} // namespace
