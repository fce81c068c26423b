/*
 * Checks the two ways a typed player name is made harmless: one for the URL used to join a match,
 * one for the options file. They differ because the URL reserves certain characters, while the
 * file is split at white space.
 */
#include "Client/Menus/PlayerNameText.h"

#include "Framework/GameplayStatics.h"
#include "Game/Match/MatchSettings.h"

#include <gtest/gtest.h>

namespace
{
// Joined is cut to 20 characters but may keep spaces or be empty. Stored keeps its full length,
// but has no white space and falls back to a given word when empty.
struct FNameCase
{
    const char* Typed;
    const char* Joined;
    const char* Stored;
};

TEST(PlayerNameTextTest, NamesAreCutAndMadeSafeForTheUrlAndTheOptionsFile)
{
    const FNameCase Cases[] = {
        {"Pilot", "Pilot", "Pilot"},
        {"Red Leader", "Red Leader", "Red_Leader"},
        {"A23456789012345678901234", "A2345678901234567890", "A23456789012345678901234"},
        {"x?Vavad_Players_Count=1", "x_Vavad_Players_Coun", "x?Vavad_Players_Count=1"},
        {"tab\there", "tab_here", "tab_here"},
        {"", "", "Player"},
    };
    for (const FNameCase& Case : Cases)
    {
        EXPECT_EQ(MakeJoinName(FString(Case.Typed)), FString(Case.Joined)) << Case.Typed;
        EXPECT_EQ(MakeOptionsFileWord(FString(Case.Typed), "Player"), FString(Case.Stored)) << Case.Typed;
    }
}

TEST(PlayerNameTextTest, AJoinNameCannotAddOptionsToTheUrl)
{
    const FString Typed = "a?Vavad_Spec=b?Game=x";
    // The name becomes "a_Vavad_Spec_b_Game_", cut at 20 characters, so parsing finds a single
    // option with the whole name as its value.
    const FString Options = FMatchSettings::GetJoinOptions(MakeJoinName(Typed), false);
    EXPECT_EQ(UGameplayStatics::ParseOption(Options, "Vavad_Name"), MakeJoinName(Typed));
    EXPECT_FALSE(UGameplayStatics::HasOption(Options, "Game"));
    EXPECT_FALSE(UGameplayStatics::HasOption(Options, "Vavad_Spec"));
}
} // namespace
