/*
 * Checks that options survive being written and read back, and that unusable files or out-of-range
 * values never reach the controls. The editor keeps the values being edited apart from the current
 * ones; Apply makes the edited ones current and writes them. Problems are kept as a notice that
 * can be taken once. Each test works in its own temporary folder, and the file is a plain list of
 * words whose meaning depends only on their position.
 */
#include "Client/Menus/OptionsEditor.h"

#include "Settings/SaveOptionsFile.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace
{
std::string ReadFile(const std::string& Path)
{
    std::ifstream File(Path, std::ios::binary);
    std::stringstream Bytes;
    Bytes << File.rdbuf();
    return Bytes.str();
}

class OptionsEditorTest : public testing::Test
{
protected:
    std::string OptionsFile() const { return Folder.File(USaveOptionsFile::FileName); }

    FTemporaryDirectory Folder;
};

TEST_F(OptionsEditorTest, ApplyWritesTheFileAndAFreshStartRestoresEveryControl)
{
    FOptionsEditor Editor;
    Editor.Load(Folder.GetPath());
    StrucOptionsData& Options = Editor.GetEdited();
    Options.m_musicvolume = 80;
    Options.m_soundvolume = 70;
    Options.m_Resolution = 2;
    Options.m_fullscreen = true;
    Options.m_resolutionQuality = 75;
    Options.m_antiAliasing = 3;
    Options.m_ShadowQuality = 1;
    Options.m_EffectsQuality = 0;
    Options.m_PostProcessQuality = 3;
    Options.m_axeInversion = true;
    Options.m_axeVertical = 40;
    Options.m_axeHorizontal = 60;
    Options.m_Pseudo = "Pilot";
    Options.m_TypeVaisseau = 1;
    Options.m_NomPartie = "Arena";
    Options.m_TypeVue = 1;
    ASSERT_TRUE(Editor.Apply());

    // The order is fixed and there is no newline at the end. The tenth value is one this test does
    // not set. The seventeenth is the mark that the game wrote the file, and m_TypeVue comes last.
    EXPECT_EQ(ReadFile(OptionsFile()), "80\n70\n2\n1\n75\n3\n1\n0\n3\n0\n1\n40\n60\nPilot\n1\nArena\n1\n1");
    // What the HUD reads is what the file now holds.
    EXPECT_EQ(USaveOptionsFile::ReadOptionFile(false), Editor.GetCurrent());
    EXPECT_FALSE(Editor.HasChanges());

    FOptionsEditor Restarted;
    Restarted.Load(Folder.GetPath());
    EXPECT_EQ(Restarted.TakeNotice(), std::nullopt);
    EXPECT_EQ(Restarted.GetEdited(), Editor.GetCurrent());
    EXPECT_TRUE(Restarted.GetEdited().m_FichierInit);
}

TEST_F(OptionsEditorTest, NamesThatTheFileCannotKeepWholeAreStoredAsOneWord)
{
    FOptionsEditor Editor;
    Editor.Load(Folder.GetPath());
    Editor.GetEdited().m_Pseudo = "Red Leader of the long name";
    // An empty name would leave a blank line, which reading by words skips, moving every later
    // value up by one. The fallback name prevents that.
    Editor.GetEdited().m_NomPartie = "";
    Editor.GetEdited().m_TypeVue = 1;
    ASSERT_TRUE(Editor.Apply());
    // Cut to 20 units, spaces replaced: the values behind the names keep their places.
    EXPECT_EQ(Editor.GetCurrent().m_Pseudo, FString("Red_Leader_of_the_lo"));
    EXPECT_EQ(Editor.GetCurrent().m_NomPartie, FString("KAZ"));
    EXPECT_EQ(Editor.GetCurrent().m_TypeVue, 1);
}

TEST_F(OptionsEditorTest, AFileThatCannotBeUsedLeavesTheDefaultsAndIsReportedOnce)
{
    // These lambdas capture nothing, which lets them convert to the plain function pointers in the
    // table below.
    const auto Missing = [](const std::string&) {};
    // Eleven values, ending just after the pitch inversion, so the axes and names are missing.
    const auto CutShort = [](const std::string& Path)
    { std::ofstream(Path) << "80\n70\n2\n1\n75\n3\n1\n0\n3\n0\n1\n"; };
    // Complete in length, but the seventeenth value is 0, so the file lacks the mark that it was
    // written.
    const auto NotWritten = [](const std::string& Path)
    { std::ofstream(Path) << "80\n70\n2\n1\n75\n3\n1\n0\n3\n0\n1\n40\n60\nPilot\n1\nArena\n0\n1"; };
    // A million digits without a break form one number that fits no integer type.
    const auto Huge = [](const std::string& Path) { std::ofstream(Path) << std::string(1 << 20, '7'); };
    const auto Directory = [](const std::string& Path) { std::filesystem::create_directory(Path); };
    // Opening a FIFO for reading normally waits until someone writes to it. Loading must not wait
    // like that, or the test would hang here.
    const auto Fifo = [](const std::string& Path) { mkfifo(Path.c_str(), 0600); };
    const std::pair<const char*, void (*)(const std::string&)> Cases[] = {
        {"missing", Missing},      {"cut short", CutShort},    {"not written by the game", NotWritten},
        {"one huge number", Huge}, {"a directory", Directory}, {"a FIFO", Fifo},
    };
    for (const auto& [Label, Make] : Cases)
    {
        FTemporaryDirectory Case;
        Make(Case.File(USaveOptionsFile::FileName));
        FOptionsEditor Editor;
        Editor.Load(Case.GetPath());
        EXPECT_EQ(Editor.GetEdited(), FOptionsEditor::GetDefaults()) << Label;
        EXPECT_TRUE(Editor.TakeNotice().has_value()) << Label;
        // Taking the notice clears it, so a second call finds nothing and the player is told once.
        EXPECT_EQ(Editor.TakeNotice(), std::nullopt) << Label;
    }
}

TEST_F(OptionsEditorTest, AHugeNameAndValuesNoControlCanShowAreBroughtIntoRange)
{
    // The file itself is valid here, so nothing is reported. Values outside their range move to
    // the nearest limit: 900 becomes 100, -4 becomes 0, and the final 7 becomes 1. The name is cut
    // to 20 units without disturbing the values behind it.
    std::ofstream(OptionsFile()) << "900\n-4\n2\n1\n5\n3\n1\n0\n3\n0\n1\n40\n60\n"
                                 << std::string(1 << 20, 'P') << "\n1\nArena\n1\n7";
    FOptionsEditor Editor;
    Editor.Load(Folder.GetPath());
    EXPECT_EQ(Editor.TakeNotice(), std::nullopt);
    const StrucOptionsData& Loaded = Editor.GetEdited();
    EXPECT_EQ(Loaded.m_musicvolume, 100);
    EXPECT_EQ(Loaded.m_soundvolume, 0);
    EXPECT_EQ(Loaded.m_resolutionQuality, OptionRanges::MinResolutionQuality);
    EXPECT_EQ(Loaded.m_Pseudo, FString(std::string(20, 'P')));
    EXPECT_EQ(Loaded.m_NomPartie, FString("Arena"));
    EXPECT_EQ(Loaded.m_TypeVue, 1);
}

TEST_F(OptionsEditorTest, AnOptionsFileThatCannotBeWrittenIsReported)
{
    FOptionsEditor Editor;
    // A missing folder makes writing fail even for a user who may ignore file permissions. Loading
    // from it already leaves a notice, which is taken below so that the later one can only come
    // from Apply.
    Editor.Load(Folder.File("no-such-folder"));
    Editor.TakeNotice();
    Editor.GetEdited().m_musicvolume = 10;
    EXPECT_FALSE(Editor.Apply());
    EXPECT_TRUE(Editor.TakeNotice().has_value());
    // The game goes on with what the player chose.
    EXPECT_EQ(Editor.GetCurrent().m_musicvolume, 10);
}
} // namespace
