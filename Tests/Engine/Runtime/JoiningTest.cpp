// Machines joining a listen server, leaving it and following it when it restarts.

#include "Framework/GameState.h"
#include "Framework/HUD.h"
#include "Framework/PlayerController.h"
#include "Framework/PlayerState.h"
#include "Support/MatchFixture.h"
#include "Support/MatchTestMap.h"
#include "Support/WorldTestActors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Asks the host alone, because clients have no game mode. The result is null when the mode is of
// another class.
AMatchTestGameMode* GameModeOf(const FMatchFixture& Match)
{
    return Cast<AMatchTestGameMode>(Match.Host().GetGameMode());
}

// Sorted because players can arrive in a different order on each machine and in each run. The
// lists in the tests are therefore written in sorted order too.
TArray<FString> SortedNames(const FGameInstance& Instance)
{
    TArray<FString> Names;
    // A machine without a game state gives an empty list, so the comparison in the test fails
    // instead of the test crashing.
    if (const AGameState* GameState = Instance.GetGameState())
    {
        for (const APlayerState* PlayerState : GameState->PlayerArray)
        {
            Names.Add(PlayerState->PlayerName);
        }
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

// Delay, jitter and loss together, so that the tests using it pass only if joining, leaving and
// restarting cope with messages that come late or not at all.
const FNetConditions Rough{.LatencySeconds = 0.04, .JitterSeconds = 0.02, .LossRate = 0.2};

TEST(JoiningTest, AClientReceivesTheWorldWithItsRoles)
{
    FMatchFixture Match({.ClientOptions = {"?Name=Ann", "?Name=Bob"}, .Conditions = Rough});
    ASSERT_TRUE(Match.StepUntilJoined());
    // Player1 is the host's own player, who gave no name.
    const TArray<FString> Everyone = {"Ann", "Bob", "Player1"};

    EXPECT_EQ(GameModeOf(Match)->GetNumPlayers(), 3);
    // The host holds a controller for each player, while each client below must find just one.
    EXPECT_EQ(FMatchFixture::FindAll<APlayerController>(Match.Host()).Num(), 3);
    EXPECT_EQ(SortedNames(Match.Host()), Everyone);
    for (int32 Index = 0; Index < Match.NumClients(); ++Index)
    {
        SCOPED_TRACE(Index);
        const FGameInstance& Client = Match.Client(Index);
        ASSERT_TRUE(Client.IsJoined());

        const AGameState* GameState = Client.GetGameState();
        ASSERT_TRUE(GameState);
        EXPECT_EQ(GameState->Role, ROLE_SimulatedProxy);
        EXPECT_TRUE(GameState->IsMatchInProgress());
        EXPECT_EQ(SortedNames(Client), Everyone);
        const TArray<AMatchTestMarker*> Markers = FMatchFixture::FindAll<AMatchTestMarker>(Client);
        // Has to stop the test on failure, as the next lines index into the list.
        ASSERT_EQ(Markers.Num(), 1);
        EXPECT_EQ(Markers[0]->Role, ROLE_SimulatedProxy);
        EXPECT_EQ(Markers[0]->Level, 7);
        EXPECT_FALSE(Client.GetGameMode());

        // Its own controller and no other, with its pawn and its HUD.
        const TArray<APlayerController*> Controllers = FMatchFixture::FindAll<APlayerController>(Client);
        ASSERT_EQ(Controllers.Num(), 1);
        APlayerController* Own = Controllers[0];
        EXPECT_EQ(Own, Client.GetLocalPlayerController());
        EXPECT_EQ(Own->Role, ROLE_AutonomousProxy);
        ASSERT_TRUE(Own->PlayerState.Get());
        // Clients are numbered in the order of ClientOptions, so client 0 is Ann.
        EXPECT_EQ(Own->PlayerState->PlayerName, Index == 0 ? "Ann" : "Bob");
        ASSERT_TRUE(Own->GetHUD());
        EXPECT_EQ(Own->GetHUD()->GetOwningPlayerController(), Own);
        EXPECT_EQ(FMatchFixture::FindAll<AHUD>(Client).Num(), 1);

        const TArray<ATestPawn*> Pawns = FMatchFixture::FindAll<ATestPawn>(Client);
        // The pawns of all three players reach each client, though the other players' controllers
        // do not.
        EXPECT_EQ(Pawns.Num(), 3);
        for (const ATestPawn* Pawn : Pawns)
        {
            // The client's own pawn is told apart by its controller. Role and local control must
            // both follow from that, for each of the three.
            const bool bOwn = Pawn == Own->GetPawn();
            EXPECT_EQ(Pawn->Role, bOwn ? ROLE_AutonomousProxy : ROLE_SimulatedProxy);
            EXPECT_EQ(Pawn->IsLocallyControlled(), bOwn);
            ASSERT_TRUE(Pawn->GetPlayerState());
        }
        // Without a pawn on the controller, the loop above would take all three for other players'
        // pawns and could still pass.
        EXPECT_TRUE(Own->GetPawn());
        EXPECT_EQ(Own->AcknowledgedPawn.Get(), Own->GetPawn());
    }
    // One HUD on the host too, for its own player only.
    EXPECT_EQ(FMatchFixture::FindAll<AHUD>(Match.Host()).Num(), 1);
}

TEST(JoiningTest, ARefusedClientReceivesTheServersTextAndStaysOut)
{
    // The host's own player counts towards the limit, so Ann takes the last place. The second
    // client is turned away by its own option, with the text given there.
    FMatchFixture Match({.MapUrl = FString(MatchTestMap::Url) + "?MaxPlayers=2",
                         .ClientOptions = {"?Name=Ann", "?Refuse=Match is over!"}});
    // True although one client was refused: a refusal settles a client as much as joining does.
    ASSERT_TRUE(Match.StepUntilJoined());
    // Screened once Ann is in.
    Match.AddClient("?Name=Cid");
    ASSERT_TRUE(Match.StepUntilJoined());
    EXPECT_TRUE(Match.Client(0).IsJoined());
    for (const auto& [Index, Text] : {std::pair{1, "Match is over!"}, std::pair{2, "Server full"}})
    {
        SCOPED_TRACE(Index);
        const FGameInstance& Refused = Match.Client(Index);
        EXPECT_FALSE(Refused.IsJoined());
        EXPECT_TRUE(Refused.WasRefused());
        // The two reasons must stay apart: the text from the option for client 1, the full server
        // for client 2.
        EXPECT_EQ(Refused.GetRefusalText(), Text);
        EXPECT_FALSE(Refused.GetWorld());
    }
    EXPECT_EQ(GameModeOf(Match)->GetNumPlayers(), 2);
    // The host's player and Ann. A refused client is turned away before it is logged in, so it
    // leaves no entry.
    EXPECT_EQ(GameModeOf(Match)->LoginOptions.Num(), 2);
}

TEST(JoiningTest, APlayerWhoLeavesIsLoggedOutAndItsActorsGoEverywhere)
{
    FMatchFixture Match({.ClientOptions = {"?Name=Ann", "?Name=Bob"}, .Conditions = Rough});
    ASSERT_TRUE(Match.StepUntilJoined());
    Match.RemoveClient(0);
    // Gives the host time to log Ann out and the news time to reach Bob over the rough connection.
    Match.RunForSeconds(1.0);

    EXPECT_EQ(GameModeOf(Match)->Logouts, 1);
    EXPECT_EQ(GameModeOf(Match)->GetNumPlayers(), 2);
    const TArray<FString> Left = {"Bob", "Player1"};
    // Bob is still client 1 after client 0 has gone; the numbers don't move up.
    for (const FGameInstance* Instance : {&Match.Host(), &Match.Client(1)})
    {
        EXPECT_EQ(SortedNames(*Instance), Left);
        // The player state itself must be destroyed, not just dropped from the list that
        // SortedNames reads.
        EXPECT_EQ(FMatchFixture::FindAll<APlayerState>(*Instance).Num(), 2);
        EXPECT_EQ(FMatchFixture::FindAll<ATestPawn>(*Instance).Num(), 2);
    }
    // Checked on the host only, since a client never had the other players' controllers.
    EXPECT_EQ(FMatchFixture::FindAll<APlayerController>(Match.Host()).Num(), 2);
}

TEST(JoiningTest, APlayerJoiningARunningMatchGetsItsPawn)
{
    FMatchFixture Match;
    Match.StepFrames(10);
    // Dan must come after the start, or this would only repeat the joining of a match that is
    // still waiting.
    ASSERT_TRUE(GameModeOf(Match)->IsMatchInProgress());
    FGameInstance& Late = Match.AddClient("?Name=Dan");
    ASSERT_TRUE(Match.StepUntilJoined());
    APlayerController* Own = Late.GetLocalPlayerController();
    ASSERT_TRUE(Own);
    ASSERT_TRUE(Own->GetPawn());
    EXPECT_EQ(Own->GetPawn()->Role, ROLE_AutonomousProxy);
    EXPECT_EQ(FMatchFixture::FindAll<ATestPawn>(Match.Host()).Num(), 2);
}

TEST(JoiningTest, AServerWithoutAPlayerOfItsOwnWaitsForARemoteOne)
{
    // With no local player and no client, nobody is there to start the match, however many frames
    // pass.
    FMatchFixture Match({.bHostHasLocalPlayer = false});
    Match.StepFrames(10);
    EXPECT_EQ(GameModeOf(Match)->GetMatchState(), MatchState::WaitingToStart);
    EXPECT_FALSE(Match.Host().GetWorld()->GetFirstPlayerController());

    Match.AddClient("?Name=Eve");
    ASSERT_TRUE(Match.StepUntilJoined());
    EXPECT_TRUE(GameModeOf(Match)->IsMatchInProgress());
    const UWorld* World = Match.Host().GetWorld();
    ASSERT_TRUE(World->GetFirstPlayerController());
    EXPECT_EQ(World->GetFirstPlayerController()->PlayerState->PlayerName, "Eve");
    // Eve's controller is the first on the host but belongs to a remote machine, so the search for
    // a local one must pass over it.
    EXPECT_FALSE(World->GetFirstLocalPlayerController());
    EXPECT_FALSE(World->GetFirstPlayerController()->GetPawn()->IsLocallyControlled());
}

TEST(JoiningTest, ARestartRebuildsTheMatchEverywhereAndLogsEveryoneInAgain)
{
    // The option holds the match in WaitingToStart, which is the state checked on each machine
    // after the restart.
    const FString Url = FString(MatchTestMap::Url) + "?Delayed";
    FMatchFixture Match({.MapUrl = Url, .ClientOptions = {"?Name=Ann", "?Name=Bob"}, .Conditions = Rough});
    ASSERT_TRUE(Match.StepUntilJoined());
    // Weak pointers don't keep the old objects alive, so they can show afterwards that the old
    // world is really gone.
    TArray<TWeakObjectPtr<AGameState>> OldStates;
    TArray<TWeakObjectPtr<APlayerController>> OldControllers;
    // Host, Ann, Bob: the loop at the end goes through the machines in the same order and finds
    // the old objects by index.
    for (const FGameInstance* Instance : {&Match.Host(), &Match.Client(0), &Match.Client(1)})
    {
        OldStates.Add(Instance->GetGameState());
        OldControllers.Add(Instance->GetLocalPlayerController());
    }
    const TWeakObjectPtr<AMatchTestGameMode> OldMode = GameModeOf(Match);

    OldMode->RestartGame();
    // All clients still count as joined when the restart is asked for. One frame lets it begin, so
    // that the wait below isn't met by the old match.
    Match.StepFrames(1);
    ASSERT_TRUE(Match.StepUntilJoined());

    EXPECT_FALSE(OldMode.IsValid());
    AMatchTestGameMode* NewMode = GameModeOf(Match);
    ASSERT_TRUE(NewMode);
    // The host's own player logs in with the map's options.
    const TArray<FString> Logins = {"?Delayed?Restart", "?Name=Ann", "?Name=Bob"};
    TArray<FString> Seen = NewMode->LoginOptions;
    // The host's player logs in first and keeps its place at the front. The clients come in any
    // order, so only they are sorted: Bob before Ann becomes Ann before Bob.
    std::sort(Seen.begin() + 1, Seen.end());
    EXPECT_EQ(Seen, Logins);
    EXPECT_EQ(NewMode->GetNumPlayers(), 3);
    // The host's player logs in again with a new id, under the default name of its first login.
    const TArray<FString> Everyone = {"Ann", "Bob", "Player1"};
    int32 Index = 0;
    for (const FGameInstance* Instance : {&Match.Host(), &Match.Client(0), &Match.Client(1)})
    {
        SCOPED_TRACE(Index);
        EXPECT_FALSE(OldStates[Index].IsValid());
        EXPECT_FALSE(OldControllers[Index].IsValid());
        ASSERT_TRUE(Instance->GetGameState());
        EXPECT_EQ(Instance->GetGameState()->GetMatchState(), MatchState::WaitingToStart);
        EXPECT_EQ(SortedNames(*Instance), Everyone);
        ASSERT_TRUE(Instance->GetLocalPlayerController());
        // One travel for each machine, the host included; a repeated travel message must not make
        // a client load the map twice.
        EXPECT_EQ(Instance->GetTravelCount(), 1);
        ++Index;
    }
}

TEST(JoiningTest, TheSameSeedGivesTheSameRecords)
{
    // Each run builds its own match, so the seed is all that differs between calls. Joining,
    // leaving and restarting all go into the record, under heavy loss.
    const auto Run = [](uint32 Seed)
    {
        FMatchFixture Match({.Seed = Seed,
                             .ClientOptions = {"?Name=Ann", "?Name=Bob", "?Name=Cid"},
                             .Conditions = {.LatencySeconds = 0.03, .JitterSeconds = 0.03, .LossRate = 0.3}});
        Match.StepUntilJoined();
        Match.RemoveClient(1);
        Match.RunForSeconds(1.0);
        GameModeOf(Match)->RestartGame();
        // A fixed stretch of time, so both runs cover the same length of play after the restart.
        Match.RunForSeconds(2.0);
        // Returned by value, because the match is destroyed when the lambda ends.
        return Match.Trace();
    };
    const FString First = Run(11);
    // Two empty records would be equal as well and prove nothing.
    EXPECT_GT(First.Len(), 0);
    EXPECT_EQ(First, Run(11));
}
} // namespace
