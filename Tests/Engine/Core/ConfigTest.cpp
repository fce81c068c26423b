/*
 * Pins down how text becomes settings: the conversions from C strings to numbers and booleans, the
 * parser for ini text with its typed getters, and the game configuration read from a project
 * folder. A getter returns whether the key exists and leaves the caller's variable alone when it
 * does not, so the tests can preset a value and see whether it was touched. What was read from the
 * folder is kept until SetProjectDirectory is called again.
 */
#include "Core/Config.h"
#include "Core/CString.h"
#include "Core/MachineContext.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(CStringTest, AtoiReadsLikeTheCLibraryAndClampsOutOfRange)
{
    struct FCase
    {
        const char* Text;
        int32 Expected;
    };
    // Leading blanks and one sign are accepted, then digits are read up to the first other
    // character: "3.9" gives 3, and "0x1F" gives 0 because reading stops at the x. Without a digit
    // right after the sign the result is 0, as for "- 5". The minimum is written as -2147483647 -
    // 1 because 2147483648 does not fit in an int before the minus is applied.
    const FCase Cases[] = {
        {"42", 42},
        {"  \t-17", -17},
        {"+8", 8},
        {"12abc", 12},
        {"3.9", 3},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"0x1F", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 2147483647},
        {"-99999999999999999999999", -2147483647 - 1},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FCString::Atoi(Case.Text), Case.Expected) << '"' << Case.Text << '"';
    }
}

TEST(CStringTest, ToBoolTakesWordsThenNumbers)
{
    // Words match in any case. Other text counts as true when its leading number is not zero, so
    // "-3" and "2abc" pass as -3 and 2.
    for (const char* Text : {"true", "TRUE", "Yes", "on", "1", "-3", "2abc"})
    {
        EXPECT_TRUE(FCString::ToBool(Text)) << Text;
    }
    // "truthy" is not one of the words, and as a number it reads as 0.
    for (const char* Text : {"false", "No", "OFF", "0", "", "truthy"})
    {
        EXPECT_FALSE(FCString::ToBool(Text)) << Text;
    }
}

TEST(ConfigFileTest, TypedGettersReportWhetherTheKeyExists)
{
    const FConfigFile File = FConfigFile::Parse("; match settings\n"
                                                "[/Script/KAZ.DeathMatch_GameMode]\n"
                                                "RoundTime=600\n"
                                                "WarmupTime = 5 ; seconds\n"
                                                "KillScore=12points\n"
                                                "Ratio=0.25\n"
                                                "bFlag=True\n"
                                                "Title=Deep Space\n"
                                                "Empty=\n"
                                                "RoundTime=900\n"
                                                "[/Script/KAZ.Other]\n"
                                                "Only=1\n");
    const FString Section = "/Script/KAZ.DeathMatch_GameMode";
    int32 Int = -1;
    EXPECT_TRUE(File.GetInt(Section, "RoundTime", Int));
    EXPECT_EQ(Int, 900); // the last value given wins
    // Keys match in any case, and the blank before the equals sign in the file is not part of the
    // key.
    EXPECT_TRUE(File.GetInt(Section, "warmuptime", Int));
    EXPECT_EQ(Int, 5);
    // Section names ignore case too, and "12points" is read up to its first letter.
    EXPECT_TRUE(File.GetInt("/script/kaz.deathmatch_gamemode", "KillScore", Int));
    EXPECT_EQ(Int, 12);
    // A key with nothing after the equals sign still exists, so the getter returns true and
    // overwrites the 12 with 0.
    EXPECT_TRUE(File.GetInt(Section, "Empty", Int));
    EXPECT_EQ(Int, 0);

    float Float = 0.0f;
    EXPECT_TRUE(File.GetFloat(Section, "Ratio", Float));
    // 0.25 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(Float, 0.25f);
    bool Bool = false;
    EXPECT_TRUE(File.GetBool(Section, "bFlag", Bool));
    EXPECT_TRUE(Bool);
    FString String;
    EXPECT_TRUE(File.GetString(Section, "Title", String));
    EXPECT_EQ(String, FString("Deep Space"));

    // Missing keys and keys of another section leave the value alone.
    Int = 77;
    EXPECT_FALSE(File.GetInt(Section, "Only", Int));
    EXPECT_FALSE(File.GetInt("/Script/KAZ.Missing", "RoundTime", Int));
    EXPECT_EQ(Int, 77);
    EXPECT_EQ(File.GetFirstErrorLine(), 0);
}

TEST(ConfigFileTest, UnreadableLinesAreSkippedAndTheRestKept)
{
    const FConfigFile File = FConfigFile::Parse("[A]\nnot a setting\nKey=1\n[broken\nOther=2\n");
    int32 Value = 0;
    EXPECT_TRUE(File.GetInt("A", "Key", Value));
    EXPECT_EQ(Value, 1);
    EXPECT_EQ(File.GetFirstErrorLine(), 2);
}

TEST(ConfigTest, GameFileIsReadFromTheProjectFolderOfTheMachine)
{
    FTemporaryDirectory Project;
    std::filesystem::create_directory(Project.File("Config"));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the configuration reads it.
    std::ofstream(Project.File("Config/DefaultGame.ini"))
        << "[/Script/KAZ.DeathMatch_GameMode]\nNumberMaxOfKills=5\n";

    FMachineContext Machine;
    FMachineScope Scope(Machine);
    FConfig::SetProjectDirectory(Project.GetPath());
    EXPECT_EQ(FConfig::GetGameConfigPath(), Project.File("Config/DefaultGame.ini"));
    const FString Section = FConfig::GetClassSection("DeathMatch_GameMode");
    EXPECT_EQ(Section, FString("/Script/KAZ.DeathMatch_GameMode"));
    // This variant takes a C++ class name and drops its prefix letter, A or U, before building the
    // section name.
    EXPECT_EQ(FConfig::GetClassSectionForClass("ADeathMatch_GameMode"), Section);
    EXPECT_EQ(FConfig::GetClassSectionForClass("UHyperlink"), FString("/Script/KAZ.Hyperlink"));

    int32 Kills = 30;
    EXPECT_TRUE(FConfig::GetGame().GetInt(Section, "NumberMaxOfKills", Kills));
    EXPECT_EQ(Kills, 5);

    // Read once: a later change of the file is not seen until the folder is set again.
    std::ofstream(Project.File("Config/DefaultGame.ini"))
        << "[/Script/KAZ.DeathMatch_GameMode]\nNumberMaxOfKills=9\n";
    EXPECT_TRUE(FConfig::GetGame().GetInt(Section, "NumberMaxOfKills", Kills));
    EXPECT_EQ(Kills, 5);
    FConfig::SetProjectDirectory(Project.GetPath());
    EXPECT_TRUE(FConfig::GetGame().GetInt(Section, "NumberMaxOfKills", Kills));
    EXPECT_EQ(Kills, 9);
}

TEST(ConfigTest, MissingOrUnreadableFileIsAnEmptyConfiguration)
{
    FTemporaryDirectory Project;
    FMachineContext Machine;
    FMachineScope Scope(Machine);

    FConfig::SetProjectDirectory(Project.GetPath());
    EXPECT_TRUE(FConfig::GetGame().IsEmpty());

    // A folder where the file should be.
    std::filesystem::create_directories(Project.File("Config/DefaultGame.ini"));
    // The slash at the end must not be doubled in the resulting path. Setting the folder again
    // also makes the configuration look at the disk anew.
    FConfig::SetProjectDirectory(Project.GetPath() + "/");
    EXPECT_EQ(FConfig::GetGameConfigPath(), Project.File("Config/DefaultGame.ini"));
    EXPECT_TRUE(FConfig::GetGame().IsEmpty());
}
