/*
 * Checks that what a player types into the host and join forms comes out as settings within their
 * limits, and that the menu flow moves between screens as expected. The forms combine their own
 * fields with the names from the options. The flow is tested on its own, without drawing: a screen
 * is set, then Escape or a message decides the next one.
 */
#include "Client/Menus/MatchForms.h"
#include "Client/Menus/MenuFlow.h"

#include <gtest/gtest.h>

namespace
{
StrucOptionsData OptionsNamed(const char* Pseudo, const char* Match)
{
    StrucOptionsData Options;
    Options.m_Pseudo = Pseudo;
    Options.m_NomPartie = Match;
    return Options;
}

TEST(MatchFormsTest, HostingTakesTheOptionsNamesAndKeepsEveryValueInRange)
{
    FHostForm Form;
    Form.TakeDefaultsFrom(OptionsNamed("Pilot", ""));
    EXPECT_EQ(Form.MatchName, "KAZ");
    Form.TakeDefaultsFrom(OptionsNamed("Pilot", "Arena"));
    EXPECT_EQ(Form.MatchName, "Arena");

    // Two spaces, 61 letters and a two-byte character make 65 bytes, so a cut at 64 would split
    // the last character. Cutting before it leaves 63 bytes, and trimming the spaces leaves 61.
    Form.MatchName = "  " + std::string(61, 'x') + "\xc3\xa9";
    Form.MaxPlayers = 500;
    Form.Bots = 99;
    Form.Minutes = 0;
    Form.KillLimit = -3;
    Form.Port = 80;
    const FLanHostSettings Settings = Form.MakeSettings(OptionsNamed("a?Vavad_Spectator", "Arena"));
    EXPECT_EQ(Settings.Check(), "");
    // Cut before the two-byte character rather than through it, then trimmed.
    EXPECT_EQ(Settings.Name, FString(std::string(61, 'x')));
    EXPECT_EQ(Settings.MaxPlayers, FLanHostSettings::MaxMaxPlayers);
    // The bots leave the host's own player its place.
    EXPECT_EQ(Settings.Bots, FLanHostSettings::MaxMaxPlayers - 1);
    EXPECT_EQ(Settings.GameMinutes, 1);
    EXPECT_EQ(Settings.MaxFrags, 0);
    EXPECT_EQ(Settings.Port, 1024);
    // A question mark starts a new option in the URL, so it is replaced; otherwise this name would
    // turn the player into a spectator.
    EXPECT_EQ(Settings.PlayerName, FString("a_Vavad_Spectator"));
}

TEST(MatchFormsTest, JoiningCarriesTheSafeNameTheSpectatorChoiceAndTheAddress)
{
    FJoinForm Form;
    Form.bSpectator = true;
    Server_Info Server;
    Server.Address = "10.0.0.7";
    const FLanJoinSettings Listed = Form.MakeSettings(Server, OptionsNamed("Red Leader=1", "KAZ"));
    EXPECT_EQ(Listed.Address, FString("10.0.0.7"));
    // The equals sign is replaced as well, while the space may stay in a name that travels in the
    // URL.
    EXPECT_EQ(Listed.GetOptions(), FString("?Vavad_Name=Red Leader_1?Vavad_Spectator"));

    FLanJoinSettings ByAddress;
    // With no address typed there is nothing to join, so the call returns false.
    EXPECT_FALSE(Form.MakeSettingsByAddress(OptionsNamed("", ""), ByAddress));
    Form.Address = " 192.168.1.20 ";
    Form.Port = 7778;
    ASSERT_TRUE(Form.MakeSettingsByAddress(OptionsNamed("", ""), ByAddress));
    EXPECT_EQ(ByAddress.Address, FString("192.168.1.20"));
    EXPECT_EQ(ByAddress.Port, 7778);
    EXPECT_EQ(ByAddress.PlayerName, FString("Player"));
}

TEST(MenuFlowTest, EscapePausesAMatchAndDialogsLeadWhereTheyWereOpenedFor)
{
    const std::pair<EMenuScreen, EMenuScreen> Escapes[] = {
        {EMenuScreen::InMatch, EMenuScreen::Paused},          {EMenuScreen::Paused, EMenuScreen::InMatch},
        {EMenuScreen::PausedOptions, EMenuScreen::Paused},    {EMenuScreen::Options, EMenuScreen::MainMenu},
        {EMenuScreen::JoinByAddress, EMenuScreen::FindMatch}, {EMenuScreen::MainMenu, EMenuScreen::MainMenu},
    };
    for (const auto& [From, To] : Escapes)
    {
        // A new flow for each pair keeps the result from depending on the screens visited before.
        FMenuFlow Flow;
        Flow.GoTo(From);
        Flow.Escape();
        EXPECT_EQ(Flow.GetScreen(), To) << MenuScreenName(From);
    }

    FMenuFlow Flow;
    Flow.GoTo(EMenuScreen::Connecting);
    // The second argument is where closing the message leads. Until then the current screen stays,
    // so the message appears on top of Connecting.
    Flow.ShowMessage("Match is full !", EMenuScreen::FindMatch);
    EXPECT_EQ(Flow.GetScreen(), EMenuScreen::Connecting);
    Flow.CloseMessage();
    EXPECT_EQ(Flow.GetScreen(), EMenuScreen::FindMatch);
    EXPECT_FALSE(Flow.GetMessage().has_value());
}
} // namespace
