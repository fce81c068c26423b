// The game mode's match on a host alone: its states, its one-second timer, its pawns, its console
// commands and its restart.

#include "Framework/GameState.h"
#include "Framework/PlayerController.h"
#include "Framework/PlayerStart.h"
#include "Framework/PlayerState.h"
#include "Support/MatchFixture.h"
#include "Support/MatchTestMap.h"
#include "Support/WorldTestActors.h"

#include <gtest/gtest.h>

namespace
{
// Looks the game mode up afresh on each call, because a restart puts a new one in its place. A
// pointer kept from before a restart must not be used after it.
AMatchTestGameMode* GameModeOf(const FMatchFixture& Match)
{
    return Cast<AMatchTestGameMode>(Match.Host().GetGameMode());
}

// With this option the match stays in WaitingToStart until StartMatch is called, so a test can
// step frames without the match starting under it.
FMatchFixtureSettings Delayed()
{
    return FMatchFixtureSettings{.MapUrl = FString(MatchTestMap::Url) + "?Delayed"};
}

TEST(MatchFlowTest, MovesThroughTheStatesOnlyForward)
{
    FMatchFixture Match(Delayed());
    AMatchTestGameMode* GameMode = GameModeOf(Match);
    ASSERT_TRUE(GameMode);
    AGameState* GameState = Match.Host().GetGameState();
    ASSERT_TRUE(GameState);
    EXPECT_EQ(GameMode->GetMatchState(), MatchState::WaitingToStart);

    // A delayed match waits, player or not.
    Match.StepFrames(30);
    EXPECT_EQ(GameMode->GetMatchState(), MatchState::WaitingToStart);
    EXPECT_FALSE(Match.Host().GetLocalPlayerController()->GetPawn());
    Match.On(Match.Host(),
             [&]
             {
                 // Ending a match that has not started is ignored: the state neither jumps ahead
                 // nor remembers the request.
                 GameMode->EndMatch();
                 EXPECT_EQ(GameMode->GetMatchState(), MatchState::WaitingToStart);

                 GameMode->StartMatch();
                 EXPECT_TRUE(GameMode->IsMatchInProgress());
                 EXPECT_TRUE(GameState->IsMatchInProgress());
                 EXPECT_TRUE(Match.Host().GetLocalPlayerController()->GetPawn());
                 // A second start while in progress must do nothing. The state checks here would
                 // not show a repeat, but the Events comparison below would.
                 GameMode->StartMatch();
                 GameMode->EndMatch();
                 EXPECT_TRUE(GameMode->HasMatchEnded());
                 EXPECT_TRUE(GameState->HasMatchEnded());
                 // An ended match cannot be started again; only a restart, with a new game mode,
                 // leads back to WaitingToStart.
                 GameMode->StartMatch();
                 EXPECT_EQ(GameState->GetMatchState(), MatchState::WaitingPostMatch);
             });

    // One entry for each state entered, so the three refused calls above must leave no trace.
    const TArray<FString> Expected = {"WaitingToStart", "InProgress", "WaitingPostMatch"};
    EXPECT_EQ(GameMode->Events, Expected);
    if (KAZ_DEVELOPMENT)
    {
        EXPECT_TRUE(Match.HasLogLine(Match.Host(), "AGameMode::SetMatchState EnteringMap -> WaitingToStart"));
        EXPECT_TRUE(Match.HasLogLine(Match.Host(), "AGameMode::SetMatchState WaitingToStart -> InProgress"));
        EXPECT_TRUE(
            Match.HasLogLine(Match.Host(), "AGameMode::SetMatchState InProgress -> WaitingPostMatch"));
    }
}

TEST(MatchFlowTest, CallsTheMatchTimerOnceASecondFromBeginPlay)
{
    FMatchFixture Match(Delayed());
    AMatchTestGameMode* GameMode = GameModeOf(Match);
    // The two runs stop at 0.95 and 1.05 seconds, either side of the first call due at 1.0, so the
    // exact frame it lands on does not matter.
    Match.RunForSeconds(0.95);
    EXPECT_TRUE(GameMode->Events.Find("Timer") == INDEX_NONE);
    Match.RunForSeconds(0.1);
    // The entry for WaitingToStart is taken off, which leaves the timer calls: 1 after 1.05
    // seconds and 3 after 3.05.
    EXPECT_EQ(GameMode->Events.Num() - 1, 1);
    Match.RunForSeconds(2.0);
    EXPECT_EQ(GameMode->Events.Num() - 1, 3);
}

TEST(MatchFlowTest, StartsOnItsOwnOnceAPlayerIsInAndGivesEveryPlayerAPawnAtAStart)
{
    FMatchFixture Match;
    AMatchTestGameMode* GameMode = GameModeOf(Match);
    // The host's player is already counted before any frame has run; the match itself starts in
    // the frame stepped next.
    EXPECT_EQ(GameMode->GetNumPlayers(), 1);
    Match.StepFrames(1);
    EXPECT_TRUE(GameMode->IsMatchInProgress());

    APlayerController* Host = Match.Host().GetLocalPlayerController();
    ASSERT_TRUE(Host);
    APawn* Pawn = Host->GetPawn();
    ASSERT_TRUE(Pawn);
    EXPECT_TRUE(Pawn->IsA<ATestPawn>());
    EXPECT_EQ(Pawn->GetController(), Host);
    EXPECT_EQ(Pawn->GetPlayerState(), Host->PlayerState.Get());
    EXPECT_TRUE(Pawn->IsLocallyControlled());
    EXPECT_EQ(Host->AcknowledgedPawn.Get(), Pawn);
    // At the first start the pawn fits.
    ASSERT_FALSE(GameMode->PlayerStarts.IsEmpty());
    EXPECT_EQ(Pawn->GetActorLocation(), GameMode->PlayerStarts[0]->GetActorLocation());
    EXPECT_EQ(GameMode->PlayerStarts.Num(), 4);
}

TEST(MatchFlowTest, NamesEveryPlayerAndNumbersThemAcrossMaps)
{
    FMatchFixture Match(Delayed());
    const APlayerState* First = Match.Host().GetLocalPlayerController()->PlayerState.Get();
    ASSERT_TRUE(First);
    EXPECT_EQ(First->PlayerName, FString::Printf("Player%i", First->PlayerId));
    // Copied out before the travel, since the player state it is read from belongs to the world
    // being left.
    const int32 FirstId = First->PlayerId;

    // No frame is stepped before the new player state is read, so this travel must be complete
    // when the call returns, unlike RestartGame, which waits for the end of a frame.
    Match.Host().ServerTravel("?Restart");
    const APlayerState* Again = Match.Host().GetLocalPlayerController()->PlayerState.Get();
    ASSERT_TRUE(Again);
    EXPECT_NE(Again->PlayerId, FirstId);
}

TEST(MatchFlowTest, RunsTheGameModesConsoleCommandsOnTheServer)
{
    FMatchFixture Match;
    Match.StepFrames(1);
    // The match has to be running first: ending one that still waits is ignored, and the command
    // would then show no effect.
    ASSERT_TRUE(GameModeOf(Match)->IsMatchInProgress());
    EXPECT_TRUE(Match.On(Match.Host(), [&]
                         { return Match.Host().GetLocalPlayerController()->ConsoleCommand("endthematch"); }));
    EXPECT_EQ(GameModeOf(Match)->GetMatchState(), MatchState::WaitingPostMatch);
}

TEST(MatchFlowTest, RestartsAtTheEndOfTheFrameWithTheSameOptionsPlusRestartOnce)
{
    FMatchFixture Match(Delayed());
    // Weak pointers let the test ask whether the old game mode and game state are gone without
    // keeping them alive or reading freed objects.
    TWeakObjectPtr<AMatchTestGameMode> Old = GameModeOf(Match);
    TWeakObjectPtr<AGameState> OldState = Match.Host().GetGameState();
    Old->RestartGame();
    // Asked outside a frame: taken at the end of the next one.
    EXPECT_EQ(GameModeOf(Match), Old.Get());
    Match.StepFrames(1);
    EXPECT_FALSE(Old.IsValid());
    EXPECT_FALSE(OldState.IsValid());
    EXPECT_TRUE(!KAZ_DEVELOPMENT ||
                Match.HasLogLine(Match.Host(), "AGameMode::SetMatchState WaitingToStart -> LeavingMap"));

    AMatchTestGameMode* New = GameModeOf(Match);
    ASSERT_TRUE(New);
    EXPECT_EQ(New->OptionsString, "?Delayed?Restart");
    EXPECT_EQ(New->GetMatchState(), MatchState::WaitingToStart);
    ASSERT_TRUE(Match.Host().GetGameState());
    // The host's player must be listed once in the new game state, neither lost nor added twice by
    // the travel.
    EXPECT_EQ(Match.Host().GetGameState()->PlayerArray.Num(), 1);

    // The options already hold ?Restart here, so a second restart must leave them as they are
    // instead of growing to ?Delayed?Restart?Restart.
    New->RestartGame();
    Match.StepFrames(1);
    EXPECT_EQ(GameModeOf(Match)->OptionsString, "?Delayed?Restart");
    EXPECT_EQ(Match.Host().GetUrl(), FString(MatchTestMap::Url) + "?Delayed?Restart");
    // One travel for each restart; loading the first map is not counted.
    EXPECT_EQ(Match.Host().GetTravelCount(), 2);
}
} // namespace
