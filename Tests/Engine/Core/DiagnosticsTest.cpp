/*
 * Checks the log and the debug messages as records kept by the current machine and stamped with
 * its frame and world time. Development builds cover formatting, capacity, separation between
 * machines, message keys and the observer; other builds have one test, which expects no records at
 * all. The fixture makes a machine current, and tests that look at stamps set its frame and time
 * by hand before writing.
 */
#include "Core/DebugMessage.h"
#include "Core/Log.h"
#include "Core/MachineContext.h"

#include <gtest/gtest.h>

namespace
{
// Each test runs on a machine of its own, so records start empty.
class DiagnosticsTest : public testing::Test
{
protected:
    // Declared before the scope that refers to it, so it is built first and destroyed last.
    FMachineContext Machine{"host"};
    FMachineScope Scope{Machine};
};
} // namespace

#if KAZ_DEVELOPMENT

TEST_F(DiagnosticsTest, LogLinesAreFormattedAndStampedWithTheMachinesFrame)
{
    Machine.Frame = 7;
    Machine.WorldTimeSeconds = 1.5;
    KAZ_LOG("ADeathMatch_GameMode::PostLogin");
    KAZ_LOG("ADeathMatch_GameMode::Logout PlayerId = %i, PlayerName = %s", 3, FString("Red"));

    // ASSERT leaves the test when the count is wrong; the indexing below would otherwise read past
    // the end.
    ASSERT_EQ(FLog::GetLines().size(), 2u);
    EXPECT_EQ(FLog::GetLines()[0].Text, FString("ADeathMatch_GameMode::PostLogin"));
    EXPECT_EQ(FLog::GetLines()[1].Text,
              FString("ADeathMatch_GameMode::Logout PlayerId = 3, PlayerName = Red"));
    EXPECT_EQ(FLog::GetLines()[1].Frame, 7);
    EXPECT_EQ(FLog::GetLines()[1].WorldTimeSeconds, 1.5);
    EXPECT_TRUE(FLog::HasLine("ADeathMatch_GameMode::PostLogin"));
    // HasLine compares the whole text: this is only the beginning of a logged line, so it is not
    // found.
    EXPECT_FALSE(FLog::HasLine("ADeathMatch_GameMode::Post"));
}

TEST_F(DiagnosticsTest, LogCapacityDropsTheOldestLines)
{
    FLog::SetCapacity(2);
    for (int32 Index = 0; Index < 5; ++Index)
    {
        KAZ_LOG("line %i", Index);
    }
    ASSERT_EQ(FLog::GetLines().size(), 2u);
    EXPECT_EQ(FLog::GetLines()[0].Text, FString("line 3"));
    EXPECT_EQ(FLog::GetLines()[1].Text, FString("line 4"));
}

TEST_F(DiagnosticsTest, EachMachineKeepsItsOwnLines)
{
    KAZ_LOG("on host");
    DebugMessage(-1, 20.0f, EDebugColor::Red, "host line");
    {
        FMachineContext Client("client1");
        FMachineScope ClientScope(Client);
        KAZ_LOG("on client");
        // One line and not two: the host's "on host" is not visible while the client is current.
        EXPECT_EQ(FLog::GetLines().size(), 1u);
        EXPECT_TRUE(FDebugMessages::GetLines().empty());
    }
    // The end of the block made the host current again, with its own lines unchanged.
    ASSERT_EQ(FLog::GetLines().size(), 1u);
    EXPECT_EQ(FLog::GetLines()[0].Text, FString("on host"));
    EXPECT_TRUE(FDebugMessages::HasLine("host line"));
}

TEST_F(DiagnosticsTest, KeyMinusOneAddsALineEachTimeOtherKeysReplaceTheirLine)
{
    Machine.Frame = 12;
    Machine.WorldTimeSeconds = 4.25;
    DebugMessage(-1, 20.0f, EDebugColor::Red, "ADeathMatch_GameMode::Login PlayerState == nullptr");
    DebugMessage(-1, 20.0f, EDebugColor::Red, "ADeathMatch_GameMode::Login PlayerState == nullptr");
    DebugMessage(5, 2.0f, EDebugColor::Blue, "first");
    DebugMessage(5, 15.0f, EDebugColor::Cyan, "second");

    const auto& Lines = FDebugMessages::GetLines();
    // Four messages leave three lines: the two with key -1 both stay although their text is equal,
    // while the second message with key 5 takes the place of the first, along with its colour and
    // duration.
    ASSERT_EQ(Lines.size(), 3u);
    EXPECT_EQ(Lines[0].Text, Lines[1].Text);
    EXPECT_EQ(Lines[0].Key, -1);
    EXPECT_EQ(Lines[0].Seconds, 20.0f);
    EXPECT_EQ(Lines[0].Color, EDebugColor::Red);
    EXPECT_EQ(Lines[0].Frame, 12);
    EXPECT_EQ(Lines[0].WorldTimeSeconds, 4.25);
    EXPECT_EQ(Lines[2].Text, FString("second"));
    EXPECT_EQ(Lines[2].Color, EDebugColor::Cyan);
    EXPECT_EQ(Lines[2].Seconds, 15.0f);
}

TEST_F(DiagnosticsTest, ObserverSeesEachLineAsItIsShown)
{
    std::vector<FString> Seen;
    FDebugMessages::SetObserver(
        [&Seen](const FDebugLine& Line)
        { Seen.push_back(FString(GetDebugColorName(Line.Color)) + ":" + Line.Text); });
    DebugMessage(-1, 15.0f, EDebugColor::Cyan, "LevelGenerator | UWorld* monde = nullptr");
    DebugMessage(-1, 2.0f, EDebugColor::Blue, "ADeathMatch_GameState is nullptr");
    // An empty function removes the observer. The third message is therefore still recorded,
    // giving three lines, but Seen stays at two.
    FDebugMessages::SetObserver({});
    DebugMessage(-1, 1.0f, EDebugColor::Red, "unobserved");

    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[0], FString("Cyan:LevelGenerator | UWorld* monde = nullptr"));
    EXPECT_EQ(Seen[1], FString("Blue:ADeathMatch_GameState is nullptr"));
    EXPECT_EQ(FDebugMessages::GetLines().size(), 3u);
}

#else

TEST_F(DiagnosticsTest, ReleaseConfigurationShowsAndLogsNothing)
{
    int32 Evaluations = 0;
    bool bObserved = false;
    FDebugMessages::SetObserver([&bObserved](const FDebugLine&) { bObserved = true; });
    // The increment shows whether the macro evaluates its arguments. Here it must not, so an
    // argument with a side effect would act in development builds only.
    KAZ_LOG("ADeathMatch_GameMode::PostLogin %i", ++Evaluations);
    DebugMessage(-1, 20.0f, EDebugColor::Red, "ADeathMatch_GameMode::Login PlayerState == nullptr");

    EXPECT_TRUE(FLog::GetLines().empty());
    EXPECT_TRUE(FDebugMessages::GetLines().empty());
    EXPECT_FALSE(bObserved);
    EXPECT_EQ(Evaluations, 0);
}

#endif
