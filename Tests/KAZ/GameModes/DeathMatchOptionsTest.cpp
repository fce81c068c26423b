// The game mode's match options (configuration, then URL), its engine settings, and the screening of
// joining players, called directly on a server machine's game mode.

#include "Core/DebugMessage.h"
#include "DeathMatchServerMachine.h"
#include "Framework/HUD.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "GameModes/DeathMatch_GameMode.h"
#include "GameModes/DeathMatch_GameState.h"
#include "GameModes/DefaultPlayerState.h"
#include "Object/ClassFinder.h"

#include <gtest/gtest.h>

namespace
{
// The lookup counts further down are kept per path, so these texts must be the very ones the game
// mode looks up.
const char* const ShipPath = "/Game/Props/Blueprints/KAZ_Original_Controller.KAZ_Original_Controller_C";
const char* const ControllerPath = "/Game/Props/Blueprints/KAZ_Player_Controller.KAZ_Player_Controller_C";
const char* const HUDPath = "/Game/Props/Blueprints/Hud/BP_HUD.BP_HUD_C";
} // namespace

TEST(DeathMatchOptions, ConfigurationThenUrlOptions)
{
    struct FCase
    {
        const char* Config;
        const char* Options;
        int32 Players;
        int32 RoundTime;
        int32 Kills;
    };
    // RoundTime is in seconds, the URL option in minutes: 10 gives 600. A configured 90 comes out
    // as 60, since only whole minutes survive (90 / 60 = 1). An option with an empty value or
    // without "=" leaves the configured number alone, while "abc" reads as 0 and "2minutes" as 2,
    // so 120. Keys match in any letter case. The lowest int32 is written as a subtraction because
    // 2147483648 does not fit an int literal.
    const FCase Cases[] = {
        {"", "?Vavad_Players_Count=8?Vavad_Game_Time=10?Vavad_Max_Frags=20", 8, 600, 20},
        {"", "", 16, 300, 30},
        {"[/Script/KAZ.DeathMatch_GameMode]\nRoundTime=90\n", "", 16, 60, 30},
        {"[/Script/KAZ.DeathMatch_GameMode]\nNumberMaxOfPlayers=4\nNumberMaxOfKills=0\n",
         "?Vavad_Max_Frags=", 4, 300, 0},
        {"", "?Vavad_Game_Time=abc", 16, 0, 30},
        {"", "?vavad_players_count=3?Vavad_Game_Time=2minutes", 3, 120, 30},
        {"", "?Vavad_Players_Count?Vavad_Max_Frags=-5?=7", 16, 300, -5},
        // Huge values: the option reads to the int32 limit, and its minutes do not wrap round.
        {"", "?Vavad_Players_Count=99999999999999?Vavad_Game_Time=99999999999", 2147483647, 2147483647, 30},
        {"", "?Vavad_Game_Time=-99999999999", 16, -2147483647 - 1, 30},
        {"", "?Vavad_Name=\x01\x02?Vavad_Max_Frags=\t 12\n", 16, 300, 12},
    };
    for (const FCase& Case : Cases)
    {
        // A new machine for each row keeps one row's options and configuration out of the next.
        FDeathMatchServerMachine Host(Case.Config);
        Host.On(
            [&]
            {
                // InitGame runs inside On, so that the machine's context is current during the
                // call.
                FString Error;
                Host.GameMode->InitGame("/Game/Maps/Arena", Case.Options, Error);
                EXPECT_TRUE(Error.IsEmpty());
            });
        EXPECT_EQ(Host.GameMode->NumberMaxOfPlayers, Case.Players) << Case.Config << Case.Options;
        EXPECT_EQ(Host.GameMode->RoundTime, Case.RoundTime) << Case.Config << Case.Options;
        EXPECT_EQ(Host.GameMode->NumberMaxOfKills, Case.Kills) << Case.Config << Case.Options;
    }
}

TEST(DeathMatchOptions, ConfiguredOptionsAndEngineSettings)
{
    // This test makes no InitGame call of its own, so the numbers come from the configuration
    // text. RoundTime is not in it and keeps 300, and UnknownKey must not disturb the keys around
    // it.
    FDeathMatchServerMachine Host("[/Script/KAZ.DeathMatch_GameMode]\nWarmupTime=4\nTimeBetweenMatches=2\n"
                                  "KillScore=25\nDeathScore=-5\nUnknownKey=1\n");
    const ADeathMatch_GameMode& Mode = *Host.GameMode;
    EXPECT_EQ(Mode.WarmupTime, 4);
    EXPECT_EQ(Mode.TimeBetweenMatches, 2);
    EXPECT_EQ(Mode.KillScore, 25);
    EXPECT_EQ(Mode.DeathScore, -5);
    EXPECT_EQ(Mode.RoundTime, 300);

    EXPECT_EQ(Mode.PlayerStateClass.Get(), ADefaultPlayerState::StaticClass());
    EXPECT_EQ(Mode.GameStateClass.Get(), ADeathMatch_GameState::StaticClass());
    EXPECT_TRUE(Mode.bUseSeamlessTravel);
    EXPECT_FALSE(Mode.bPauseable);
    EXPECT_TRUE(Mode.bDelayedStart);

    // The blueprint classes are looked up once per process, however many game modes are built; each
    // setting holds what its path gives (empty while no content answers it).
    const int32 ShipLookups = GetAssetPathLookupCount(ShipPath);
    const int32 ControllerLookups = GetAssetPathLookupCount(ControllerPath);
    const int32 HUDLookups = GetAssetPathLookupCount(HUDPath);
    // Without this check the comparisons after the second machine could pass as 0 == 0, with
    // nothing ever looked up.
    EXPECT_GE(ShipLookups, 1);
    FDeathMatchServerMachine Second;
    EXPECT_EQ(GetAssetPathLookupCount(ShipPath), ShipLookups);
    EXPECT_EQ(GetAssetPathLookupCount(ControllerPath), ControllerLookups);
    EXPECT_EQ(GetAssetPathLookupCount(HUDPath), HUDLookups);
    // These checks come after the count comparisons because they call FindClassByAssetPath
    // themselves, which could change the counts.
    EXPECT_EQ(Mode.DefaultPawnClass.Get(), TSubclassOf<APawn>(FindClassByAssetPath(ShipPath)).Get());
    EXPECT_EQ(Mode.PlayerControllerClass.Get(),
              TSubclassOf<APlayerController>(FindClassByAssetPath(ControllerPath)).Get());
    EXPECT_EQ(Mode.HUDClass.Get(), TSubclassOf<AHUD>(FindClassByAssetPath(HUDPath)).Get());
}

TEST(DeathMatchAdmission, RefusedWhenFullByEqualityOrWhenTheMatchIsOver)
{
    FDeathMatchServerMachine Host;
    Host.GameMode->NumberMaxOfPlayers = 2;
    // PreLogin hands back the error text, so an empty string means admitted. With a limit of 2,
    // the three calls meet 0, 1 and 2 players, and just the last number equals the limit.
    EXPECT_EQ(Host.PreLogin(), FString());
    Host.LogIn("");
    EXPECT_EQ(Host.PreLogin(), FString());
    Host.LogIn("");
    EXPECT_EQ(Host.PreLogin("?Vavad_Name=Third"), FString("Match is full !"));
    // Equal, not at least: a limit lowered below the count admits again.
    Host.GameMode->NumberMaxOfPlayers = 1;
    EXPECT_EQ(Host.PreLogin(), FString());

    for (const MatchState::Type Ended : {MatchState::WaitingPostMatch, MatchState::LeavingMap})
    {
        Host.GameMode->GetGameState<AGameState>()->SetMatchState(Ended);
        // Two players are in, so a limit of 16 has room and a limit of 2 is reached. The answer is
        // the same for both, which shows that the ended match is tested before the players count.
        Host.GameMode->NumberMaxOfPlayers = 16;
        EXPECT_EQ(Host.PreLogin(), FString("Match is over!")) << MatchState::GetName(Ended);
        Host.GameMode->NumberMaxOfPlayers = 2;
        EXPECT_EQ(Host.PreLogin(), FString("Match is over!")) << MatchState::GetName(Ended);
    }
    // The limit is still 2 with two players in, so the refusal for a full match returns as soon as
    // the state no longer hides it.
    Host.GameMode->GetGameState<AGameState>()->SetMatchState(MatchState::InProgress);
    EXPECT_EQ(Host.PreLogin(), FString("Match is full !"));
}

TEST(DeathMatchAdmission, LoginMarksSpectatorsAndCutsNames)
{
    const FString LongName = FString(std::string(10000, 'n'));
    struct FCase
    {
        FString Options;
        bool bSpectator;
        // Empty: the engine's default name.
        FString Name;
    };
    // Names keep their first 20 characters, so the 25 letters A to Y end at T; control characters
    // stay. The spectator word counts wherever it stands in the options, in any letter case: "=0"
    // does not switch it off, and a name or team containing it is enough. One letter short, as in
    // "Vavad_Spectato", it does not count.
    const FCase Cases[] = {
        {"?Vavad_Name=Ann", false, "Ann"},
        {"?Vavad_Name=ABCDEFGHIJKLMNOPQRSTUVWXY", false, "ABCDEFGHIJKLMNOPQRST"},
        {"?Vavad_Name=" + LongName, false, LongName.Left(20)},
        {"?Vavad_Name=", false, ""},
        {"?Other=1", false, ""},
        {"?Vavad_Spectator", true, ""},
        {"?vavad_spectator=0?Vavad_Name=Spy", true, "Spy"},
        {"?Vavad_Name=xVAVAD_SPECTATORx", true, "xVAVAD_SPECTATORx"},
        {"?Team=myvavad_spectators", true, ""},
        {"?Vavad_Spectato", false, ""},
        {"?Vavad_Name=tab\tbell\x07", false, "tab\tbell\x07"},
        {"?Vavad_Name=\x01\x02\x7f", false, "\x01\x02\x7f"},
    };
    for (const FCase& Case : Cases)
    {
        FDeathMatchServerMachine Host;
        APlayerController* Controller = Host.LogIn(Case.Options);
        ASSERT_NE(Controller, nullptr);
        const auto* State = Cast<ADefaultPlayerState>(Controller->PlayerState);
        ASSERT_NE(State, nullptr);
        EXPECT_EQ(State->m_IsSpectate, Case.bSpectator) << Case.Options;
        // The default name is built from the id this login received, so the test does not depend
        // on how ids are handed out.
        const FString Expected =
            Case.Name.IsEmpty() ? FString::Printf("Player%i", State->PlayerId) : Case.Name;
        EXPECT_EQ(State->PlayerName, Expected) << Case.Options;
    }
}

TEST(DeathMatchAdmission, LoginWithoutTheDeathMatchPlayerStateShowsItsDebugLine)
{
    FDeathMatchServerMachine Host;
    // Must be replaced before the login, which creates the player state from this class. The cast
    // to ADefaultPlayerState then has nothing to find, and the name option is not applied either.
    Host.GameMode->PlayerStateClass = APlayerState::StaticClass();
    APlayerController* Controller = Host.LogIn("?Vavad_Name=Ann?Vavad_Spectator");
    ASSERT_NE(Controller, nullptr);
    EXPECT_NE(Controller->PlayerState->PlayerName, FString("Ann"));
    const bool bShown =
        Host.On([] { return FDebugMessages::HasLine("ADeathMatch_GameMode::Login PlayerState == nullptr"); });
    // The line exists in development builds alone. Comparing with the flag checks its presence
    // there and its absence in release.
    EXPECT_EQ(bShown, static_cast<bool>(KAZ_DEVELOPMENT));
}
