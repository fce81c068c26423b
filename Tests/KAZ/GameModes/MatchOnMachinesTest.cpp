// A deathmatch on several machines (a host with its own player and two clients, latency and jitter on
// every link): what each machine sees of admissions, deaths, kills, respawns, the clock and the end.

#include "DeathMatchTestMap.h"
#include "Framework/Pawn.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Turns each kill message event of one machine into a line of text, in the order received, so that
// one comparison covers all its arguments. Player 7 shooting player 3 with weapon 2 reads "7 Bob
// killed 3 Host with 2". An empty killer name leaves two spaces in a row.
TArray<FString> KillFeed(const FMatchFixture& Fixture, const FGameInstance& Instance)
{
    TArray<FString> Lines;
    for (const FScriptEventRecord& Record : Fixture.ScriptEvents(Instance, "EventKillMessage"))
    {
        Lines.Add(FString::Printf(
            "%i %s killed %i %s with %i%s", Record.Args.Get<int32>("PlayerKillerId"),
            Record.Args.Get<FString>("PlayerKillerName"), Record.Args.Get<int32>("PlayerKilledId"),
            Record.Args.Get<FString>("PlayerKilledName"), Record.Args.Get<int32>("WeaponType"),
            Record.Args.Get<bool>("isSuicide") ? " (suicide)" : ""));
    }
    return Lines;
}
} // namespace

TEST(MatchOnMachines, AdmissionNamesSpectatorsLateJoinersAndRefusals)
{
    // Four places: the host and these two clients take three, so the late joiner fills the last.
    FDeathMatchMatch Match("?Vavad_Name=Host?Vavad_Players_Count=4",
                           {"?Vavad_Name=Annabelle_Longname_XYZ", "?Vavad_Name=Bob?Team=vavad_SPECTATOR"});
    Match.StartMatch();
    FMatchFixture& Fixture = Match.Fixture();
    const int32 AnnId = Match.PlayerIdOf(Match.Client(0));
    const int32 BobId = Match.PlayerIdOf(Match.Client(1));
    for (FGameInstance* Machine : Match.Machines())
    {
        ADefaultPlayerState* Ann = Match.PlayerState(*Machine, AnnId);
        ADefaultPlayerState* Bob = Match.PlayerState(*Machine, BobId);
        ASSERT_TRUE(Ann && Bob);
        // The name sent has 22 characters; the first 20 are kept.
        EXPECT_EQ(Ann->PlayerName, FString("Annabelle_Longname_X"));
        EXPECT_FALSE(Ann->m_IsSpectate);
        EXPECT_EQ(Bob->PlayerName, FString("Bob"));
        EXPECT_TRUE(Bob->m_IsSpectate);
        // Joined during the warm-up: one RPC_GameStart, the match start's, and the reset with it.
        EXPECT_TRUE(Ann->m_CanMove);
    }
    for (FGameInstance* Machine : Match.Machines())
    {
        EXPECT_EQ(Fixture.RemoteCalls(*Machine, "RPC_GameStart").Num(), 1);
        EXPECT_EQ(Fixture.ScriptEvents(*Machine, "EventGameStart").Num(), 1);
    }

    // A late joiner is told the match runs and reset by PostLogin.
    FGameInstance& Late = Fixture.AddClient("?Vavad_Name=Late");
    ASSERT_TRUE(Fixture.StepUntilJoined());
    // This machine was not there when the match started, so its one call can only come from its
    // own login.
    EXPECT_EQ(Fixture.RemoteCalls(Late, "RPC_GameStart").Num(), 1);
    EXPECT_EQ(Fixture.ScriptEvents(Late, "EventGameStart").Num(), 1);
    EXPECT_TRUE(Match.PlayerState(Late, Match.PlayerIdOf(Late))->m_CanMove);
    ExpectLogLine(Fixture, Match.Host(), "ADeathMatch_GameMode::PostLogin RPC_GameStart()");
    ExpectLogLine(Fixture, Match.Host(), "ADeathMatch_GameMode::PostLogin PlayerState->Initialize()");

    // Four players are in: the next is refused; once the match is over, anyone is.
    FGameInstance& Fifth = Fixture.AddClient("?Vavad_Name=Fifth");
    // A refusal also ends the wait successfully, so whether the client got in has to be read from
    // the client itself.
    ASSERT_TRUE(Fixture.StepUntilJoined());
    EXPECT_TRUE(Fifth.WasRefused());
    EXPECT_EQ(Fifth.GetRefusalText(), FString("Match is full !"));
    // This frees a place, so the refusal after the end of the match cannot be due to a full match.
    Fixture.RemoveClient(0);
    Fixture.StepFrames(30);
    // The log has the shortened name, not the one the client sent.
    ExpectLogLine(Fixture, Match.Host(),
                  FString::Printf("ADeathMatch_GameMode::Logout PlayerId = %i, PlayerName = "
                                  "Annabelle_Longname_X",
                                  AnnId));
    EXPECT_TRUE(Match.Host().Exec("FinishMatch"));
    FGameInstance& AfterEnd = Fixture.AddClient("?Vavad_Name=Tardy");
    ASSERT_TRUE(Fixture.StepUntilJoined());
    EXPECT_TRUE(AfterEnd.WasRefused());
    EXPECT_EQ(AfterEnd.GetRefusalText(), FString("Match is over!"));
}

TEST(MatchOnMachines, GuestsJoiningTogetherNeverPassTheMostPlayers)
{
    // Two players at most: the host's own and one guest. Guests that join in the same frame are all
    // screened before the first has loaded the map.
    for (const int32 Guests : {2, 3})
    {
        SCOPED_TRACE(Guests);
        TArray<FString> Options;
        for (int32 Guest = 0; Guest < Guests; ++Guest)
        {
            Options.Add(FString::Printf("?Vavad_Name=Guest%i", Guest));
        }
        FDeathMatchMatch Match("?Vavad_Name=Host?Vavad_Players_Count=2", Options);
        FMatchFixture& Fixture = Match.Fixture();
        int32 Joined = 0;
        for (int32 Guest = 0; Guest < Guests; ++Guest)
        {
            const FGameInstance& Client = Match.Client(Guest);
            // Which guest wins the place is left open; the test only requires that exactly one
            // does and that the others are told the match is full.
            if (Client.IsJoined())
            {
                ++Joined;
            }
            else
            {
                EXPECT_EQ(Client.GetRefusalText(), FString("Match is full !"));
            }
        }
        EXPECT_EQ(Joined, 1);
        // The host's own player and the one guest.
        EXPECT_EQ(Match.GameMode()->GetNumPlayers(), 2);

        // While the guest reloads the map after a restart, its place is still taken.
        ASSERT_TRUE(Match.Host().ServerTravel("?Restart"));
        // No frame is stepped between the travel and this join, so the newcomer asks while the
        // guest is still on its way back.
        FGameInstance& Tardy = Fixture.AddClient("?Vavad_Name=Tardy");
        ASSERT_TRUE(Fixture.StepUntilJoined());
        // A client that got in would not have this text, so the comparison also proves the
        // refusal.
        EXPECT_EQ(Tardy.GetRefusalText(), FString("Match is full !"));
        EXPECT_EQ(Match.GameMode()->GetNumPlayers(), 2);
    }
}

TEST(MatchOnMachines, AJoinThatNeverFinishesGivesItsPlaceBackAfterTheTimeout)
{
    // The host takes one of the two places and no client joins, which leaves exactly one to hold.
    FDeathMatchMatch Match("?Vavad_Name=Host?Vavad_Players_Count=2", {});
    FMatchFixture& Fixture = Match.Fixture();
    // A peer that asks to join (a Hello, written by hand) and never loads the map it is told.
    std::unique_ptr<INetEndpoint> Idle = Fixture.Network.Connect("idle", "host");
    FNetWriter Options;
    Options.Write(FString("?Vavad_Name=Idle"));
    const TArray<uint8> Body = Options.TakeBytes();
    // Four header bytes come before the body, with the item kind at index 2 and the body length at
    // index 3. The length is written as a single byte, so this only works for a body of up to 255
    // bytes.
    TArray<uint8> Hello(4 + Body.size());
    Hello[2] = static_cast<uint8>(ENetItem::Hello);
    Hello[3] = static_cast<uint8>(Body.size());
    std::copy(Body.begin(), Body.end(), Hello.begin() + 4);
    TArray<FTransportEvent> Events;
    bool bSent = false;
    // Advances the match frame by frame and services the idle endpoint in each frame, since the
    // fixture does not do that for it. Incoming events are collected but never acted on.
    const auto Step = [&](double Seconds)
    {
        const double Until = Fixture.Runtime.GetElapsedSeconds() + Seconds;
        while (Fixture.Runtime.GetElapsedSeconds() < Until)
        {
            Fixture.StepFrames(1);
            const double Now = Fixture.Runtime.GetElapsedSeconds();
            Events.clear();
            Idle->Poll(Now, Events);
            // The connection takes some frames to appear. The Hello goes out once; if Send fails,
            // bSent stays false and the next frame tries again.
            if (!bSent && !Idle->GetConnections().IsEmpty())
            {
                bSent = Idle->Send(Idle->GetConnections()[0], EMessageChannel::Reliable, Hello);
            }
            // Flushing goes on after the Hello, so the peer is still serviced and only its join
            // stays unfinished.
            Idle->Flush(Now);
        }
    };
    Step(1.0);
    ASSERT_TRUE(bSent);

    // Admitted, it holds the one place left while its login may still come.
    FGameInstance& Early = Fixture.AddClient("?Vavad_Name=Early");
    ASSERT_TRUE(Fixture.StepUntilJoined());
    EXPECT_EQ(Early.GetRefusalText(), FString("Match is full !"));
    // The steps now add up to 1 + 6 = 7 seconds, plus the time Early's attempt took, so the ten
    // seconds are not over yet.
    Step(6.0);
    EXPECT_FALSE(Idle->GetConnections().IsEmpty()) << "closed before its time";
    // Ten seconds after it opened, its connection is closed and the place is free.
    Step(3.0);
    EXPECT_TRUE(Idle->GetConnections().IsEmpty()) << "the idle join is still open";
    FGameInstance& Later = Fixture.AddClient("?Vavad_Name=Later");
    ASSERT_TRUE(Fixture.StepUntilJoined());
    EXPECT_TRUE(Later.IsJoined());
    EXPECT_EQ(Match.GameMode()->GetNumPlayers(), 2);
}

TEST(MatchOnMachines, DeathsKillsAndRespawnsAsEveryMachineSeesThem)
{
    FDeathMatchMatch Match;
    Match.StartMatch();
    FMatchFixture& Fixture = Match.Fixture();
    const int32 HostId = Match.PlayerIdOf(Match.Host());
    const int32 AnnId = Match.PlayerIdOf(Match.Client(0));
    const int32 BobId = Match.PlayerIdOf(Match.Client(1));
    // The timelines start after the match has begun, so they hold none of the start's events.
    FMachineTimeline AnnSees(Match.Client(0));
    FMachineTimeline HostSees(Match.Host());

    // Ann's ship leaves the arena and stays out.
    Match.OnHost([&] { Match.ServerPawn(AnnId)->SetActorLocation(FVector(60000.f, 0.f, 0.f)); });
    // Long enough for the time allowed outside to run out and for the result to reach the clients
    // over their delayed links.
    Fixture.RunForSeconds(5.5);
    // Nobody shot her, so killer id and weapon are both -1 and the killer's name is empty, hence
    // the two spaces.
    const FString Suicide = FString::Printf("-1  killed %i Ann with -1 (suicide)", AnnId);
    for (FGameInstance* Machine : Match.Machines())
    {
        EXPECT_EQ(KillFeed(Fixture, *Machine), TArray<FString>{Suicide});
    }
    // EventInBound arrives although the ship never came back: the death itself ends the
    // out-of-bounds state, and it does so before the kill message.
    EXPECT_EQ(AnnSees.Only({"EventOutOfBound", "EventInBound", "EventKillMessage", "EventClientDie"}),
              (TArray<FString>{"EventOutOfBound", "EventInBound", "EventKillMessage", "EventClientDie"}));
    // The host gets the server's event for Ann's death, not the client's, which goes to her own
    // machine.
    EXPECT_EQ(HostSees.Only({"EventKillMessage", "EventServerDie"}),
              (TArray<FString>{"EventKillMessage", "EventServerDie"}));
    // The warning is for the player concerned only.
    EXPECT_EQ(Fixture.ScriptEvents(Match.Client(1), "EventOutOfBound").Num(), 0);
    for (FGameInstance* Machine : Match.Machines())
    {
        EXPECT_EQ(Match.PlayerState(*Machine, AnnId)->m_Death, 1);
        EXPECT_TRUE(Match.PlayerState(*Machine, AnnId)->m_IsDead);
    }

    // About three seconds later Ann's own machine puts her ship at a respawn start.
    Match.OnHost([&] { Match.ServerPawn(AnnId)->SetActorLocation(FVector::ZeroVector); });
    // No script handler on this map restores health after a death, so the test does it by hand
    // before the respawn is due.
    Match.PlayerState(Match.Host(), AnnId)->m_Health = 100.f;
    Fixture.RunForSeconds(3.5);
    ASSERT_EQ(Fixture.RemoteCalls(Match.Client(0), "RPC_Respawn").Num(), 1);
    const FVector Target =
        Fixture.RemoteCalls(Match.Client(0), "RPC_Respawn")[0].Args.Get<FVector>("_vector");
    // Either respawn start may be chosen, so both are accepted here and the chosen one is used
    // below.
    EXPECT_TRUE(Target == DeathMatchTestMap::RespawnLocationA ||
                Target == DeathMatchTestMap::RespawnLocationB);
    // This is the pawn as Ann's machine has it, not the server's copy that the test moved.
    const APawn* AnnShipOnHerMachine = Match.Client(0).GetLocalPlayerController()->GetPawn();
    ASSERT_NE(AnnShipOnHerMachine, nullptr);
    EXPECT_EQ(AnnShipOnHerMachine->GetActorLocation(), Target);
    EXPECT_EQ(AnnSees.Only({"EventClientDie", "EventRespawn"}),
              (TArray<FString>{"EventClientDie", "EventRespawn"}));
    EXPECT_EQ(Fixture.RemoteCalls(Match.Client(1), "RPC_Respawn").Num(), 0);

    // Bob shoots the host's ship down: the kill feed names him everywhere and his kill reaches all.
    ADefaultPlayerState* HostState = Match.PlayerState(Match.Host(), HostId);
    // Stands in for a hit: the server's rules take the killer and weapon from these two fields
    // once they see health at zero. They must be set before a frame is stepped, or the death would
    // be credited without them.
    HostState->m_LastShootingEnemyId = BobId;
    HostState->m_LastShootingEnemyWeaponType = 2;
    HostState->m_Health = 0.f;
    Fixture.RunForSeconds(0.5);
    const FString Kill = FString::Printf("%i Bob killed %i Host with 2", BobId, HostId);
    for (FGameInstance* Machine : Match.Machines())
    {
        EXPECT_EQ(KillFeed(Fixture, *Machine), (TArray<FString>{Suicide, Kill}));
        EXPECT_EQ(Match.PlayerState(*Machine, BobId)->m_Kill, 1);
        // One kill is worth 10 points of score.
        EXPECT_EQ(Match.PlayerState(*Machine, BobId)->Score, 10.f);
    }
    // HostSees has been recording since before Ann's death and still shows only one pair, so her
    // death ran neither of these on the host.
    EXPECT_EQ(HostSees.Only({"RPC_Die", "EventClientDie"}), (TArray<FString>{"RPC_Die", "EventClientDie"}));
}

TEST(MatchOnMachines, AShipShotDownLateInItsGraceOutsideDiesOnceAndIsNotWarnedAfterItsRespawn)
{
    FDeathMatchMatch Match;
    Match.StartMatch();
    FMatchFixture& Fixture = Match.Fixture();
    const int32 AnnId = Match.PlayerIdOf(Match.Client(0));
    const int32 BobId = Match.PlayerIdOf(Match.Client(1));
    FMachineTimeline AnnSees(Match.Client(0));
    ADefaultPlayerState* Ann = Match.PlayerState(Match.Host(), AnnId);

    const FVector Outside(60000.f, 0.f, 0.f);
    Match.OnHost([&] { Match.ServerPawn(AnnId)->SetActorLocation(Outside); });
    // Waits until just before the five seconds allowed outside are up, so that the shot and the
    // end of the grace nearly coincide.
    while (!Ann->m_IsOutOfBound || Ann->m_TimeOnOutOfBound < 4.85f)
    {
        Fixture.StepFrames(1);
    }
    Ann->m_LastShootingEnemyId = BobId;
    Ann->m_LastShootingEnemyWeaponType = 1;
    Ann->m_Health = 0.f;
    // One frame is enough for the server to notice the death.
    Fixture.StepFrames(1);
    EXPECT_EQ(Ann->m_Death, 1);
    // The death must clear both the flag and the timer. Left at 4.85 or more, the timer would run
    // out moments later and count a second death.
    EXPECT_FALSE(Ann->m_IsOutOfBound);
    EXPECT_EQ(Ann->m_TimeOnOutOfBound, 0.f);

    // The respawn: the server still holds the place from before the death for a while, as it would
    // until a remote ship's new samples arrive.
    Ann->m_Health = 100.f;
    while (!Ann->bAwaitingRespawnPlace)
    {
        Fixture.StepFrames(1);
    }
    // Six seconds is more than the time allowed outside, and the server's pawn still stands there.
    // If the ship were watched during this wait, it would be warned and die again.
    Fixture.RunForSeconds(6.0);
    EXPECT_EQ(Ann->m_Death, 1);
    EXPECT_FALSE(Ann->m_IsOutOfBound);
    // Only now does the server see the ship inside, as it would once the new position of a remote
    // ship came in.
    Match.OnHost([&] { Match.ServerPawn(AnnId)->SetActorLocation(FVector::ZeroVector); });
    Fixture.RunForSeconds(0.5);
    // A single warning and a single return over the whole stretch: the wait outside after the
    // respawn added neither.
    EXPECT_EQ(AnnSees.Only({"EventOutOfBound", "EventInBound", "EventClientDie", "EventRespawn"}),
              (TArray<FString>{"EventOutOfBound", "EventInBound", "EventClientDie", "EventRespawn"}));

    // Seen inside once, the ship is watched again: the next exit warns.
    Match.OnHost([&] { Match.ServerPawn(AnnId)->SetActorLocation(Outside); });
    Fixture.RunForSeconds(0.5);
    EXPECT_TRUE(Ann->m_IsOutOfBound);
    // The count covers the whole match: the first exit and this one.
    EXPECT_EQ(Fixture.ScriptEvents(Match.Client(0), "EventOutOfBound").Num(), 2);
}

TEST(MatchOnMachines, ServerOnlyFieldsNeverReachClients)
{
    FDeathMatchMatch Match;
    Match.StartMatch();
    const int32 AnnId = Match.PlayerIdOf(Match.Client(0));
    ADefaultPlayerState* Server = Match.PlayerState(Match.Host(), AnnId);
    // Every field changed on the server (the rules are held off by a spectator flag).
    Server->m_IsSpectate = true;
    Server->m_IsFirstSpawn = false;
    Server->m_LastShootingEnemyId = 42;
    Server->m_LastShootingEnemyWeaponType = 3;
    Server->m_Kill = 5;
    Server->m_Death = 6;
    Server->m_IsOutOfBound = true;
    Server->m_TimeOnOutOfBound = 1.5f;
    Server->m_Position = FVector(1.f, 2.f, 3.f);
    Server->m_Health = 55.f;
    Server->m_MaxHealth = 120.f;
    Server->m_MeshBounds = AABBData{FVector(4.f, 5.f, 6.f), FVector(7.f, 8.f, 9.f)};
    Server->m_Oxygen = 33.f;
    Server->m_MaxOxygen = 90.f;
    Server->m_TimerNoOxygen = 2.f;
    Server->m_HasShield = true;
    Server->m_TimerLastDodge = 4.f;
    Server->m_CountLocked = 2;
    Server->m_CountCanDodge = 3;
    Server->m_CanMove = false;
    Server->m_CanFire = false;
    Server->m_IsDead = true;
    Server->m_TimerRespawn = 2.5f;
    Server->m_MeshID = 4;
    // Gives the changes time to cross the links to both clients.
    Match.Fixture().StepFrames(30);
    for (int32 Index = 0; Index < 2; ++Index)
    {
        const ADefaultPlayerState* Client = Match.PlayerState(Match.Client(Index), AnnId);
        ASSERT_NE(Client, nullptr);
        // These three keep their starting values of true, 0 and 0, although the server now holds
        // false, 42 and 3. The fields checked after them must arrive with the server's values.
        EXPECT_TRUE(Client->m_IsFirstSpawn);
        EXPECT_EQ(Client->m_LastShootingEnemyId, 0);
        EXPECT_EQ(Client->m_LastShootingEnemyWeaponType, 0);
        EXPECT_TRUE(Client->m_IsSpectate);
        EXPECT_EQ(Client->m_Kill, 5);
        EXPECT_EQ(Client->m_Death, 6);
        EXPECT_TRUE(Client->m_IsOutOfBound);
        EXPECT_EQ(Client->m_TimeOnOutOfBound, 1.5f);
        EXPECT_EQ(Client->m_Position, FVector(1.f, 2.f, 3.f));
        EXPECT_EQ(Client->m_Health, 55.f);
        EXPECT_EQ(Client->m_MaxHealth, 120.f);
        EXPECT_EQ(Client->m_MeshBounds, Server->m_MeshBounds);
        EXPECT_EQ(Client->m_Oxygen, 33.f);
        EXPECT_EQ(Client->m_MaxOxygen, 90.f);
        EXPECT_EQ(Client->m_TimerNoOxygen, 2.f);
        EXPECT_TRUE(Client->m_HasShield);
        EXPECT_EQ(Client->m_TimerLastDodge, 4.f);
        EXPECT_EQ(Client->m_CountLocked, 2);
        EXPECT_EQ(Client->m_CountCanDodge, 3);
        EXPECT_FALSE(Client->m_CanMove);
        EXPECT_FALSE(Client->m_CanFire);
        EXPECT_TRUE(Client->m_IsDead);
        EXPECT_EQ(Client->m_TimerRespawn, 2.5f);
        EXPECT_EQ(Client->m_MeshID, 4);
    }
}

TEST(MatchOnMachines, TheClockRunsWarmupMatchAndPauseThenTheMapReloads)
{
    FDeathMatchMatch Match;
    FMatchFixture& Fixture = Match.Fixture();
    Match.StartMatch();
    // The first clock tick, one second after the map opened, started the match.
    const TArray<FRemoteCallRecord> Starts = Fixture.RemoteCalls(Match.Host(), "RPC_GameStart");
    ASSERT_EQ(Starts.Num(), 1);
    // The tolerance is slightly more than one frame at sixty frames a second, about 0.017 seconds.
    EXPECT_NEAR(Starts[0].WorldTimeSeconds, 1.0, 0.02);
    ExpectLogLine(Fixture, Match.Host(),
                  "ADeathMatch_GameMode::HandleMatchIsWaitingToStart Set WarmupTime ok");

    Fixture.RunForSeconds(10.0);
    for (FGameInstance* Machine : Match.Machines())
    {
        // The match lasts 300 seconds and ten have passed.
        EXPECT_EQ(Match.GameState(*Machine)->RemainingTime, 290);
    }
    // Held weakly: the reload destroys them, and new ones may take their addresses.
    const TWeakObjectPtr<AGameMode> FirstGameMode(Match.GameMode());
    TArray<TWeakObjectPtr<AGameState>> FirstGameStates;
    for (FGameInstance* Machine : Match.Machines())
    {
        FirstGameStates.Add(TWeakObjectPtr<AGameState>(Machine->GetGameState()));
    }

    // 300 ticks of match, then the end on every machine.
    for (int32 Frame = 0; Frame < 400 * 60 && Match.GameMode()->IsMatchInProgress(); ++Frame)
    {
        // The loop gives up after 400 seconds' worth of frames, so a match that never ends fails
        // the checks below instead of hanging the test.
        Fixture.StepFrames(1);
    }
    const TArray<FRemoteCallRecord> HostEnds = Fixture.RemoteCalls(Match.Host(), "RPC_GameTerminate");
    ASSERT_EQ(HostEnds.Num(), 1);
    // Measured from start to end on the host's own world clock, so latency plays no part.
    EXPECT_NEAR(HostEnds[0].WorldTimeSeconds - Starts[0].WorldTimeSeconds, 300.0, 0.02);
    Fixture.StepFrames(10);
    for (FGameInstance* Machine : Match.Machines())
    {
        EXPECT_EQ(Fixture.RemoteCalls(*Machine, "RPC_GameTerminate").Num(), 1);
        // The same counter now holds the ten seconds of the pause. Ten frames are enough for it to
        // reach the clients but less than one clock tick, so it still reads 10.
        EXPECT_EQ(Match.GameState(*Machine)->RemainingTime, 10);
        EXPECT_EQ(Fixture.RemoteCalls(*Machine, "RPC_GameChangeLevel").Num(), 0);
    }

    // Ten seconds of pause, the level change to every player, then a new game on every machine.
    TArray<std::unique_ptr<FMachineTimeline>> Timelines;
    // New timelines leave out the HUD calls made when the players first joined, so the one
    // expected below belongs to the new game.
    for (FGameInstance* Machine : Match.Machines())
    {
        Timelines.Add(std::make_unique<FMachineTimeline>(*Machine));
    }
    // Ten seconds of pause and one more for the machines to load the map again.
    Fixture.RunForSeconds(11.0);
    for (int32 Index = 0; Index < Match.Machines().Num(); ++Index)
    {
        // The timelines were added in the order of Machines(), host first, so the same index means
        // the same machine.
        FGameInstance& Machine = *Match.Machines()[Index];
        // The order matters: the level change has to reach a machine before the new game sets up
        // its HUD.
        EXPECT_EQ(Timelines[Index]->Only({"RPC_GameChangeLevel", "ClientSetHUD"}),
                  (TArray<FString>{"RPC_GameChangeLevel", "ClientSetHUD"}));
        EXPECT_EQ(Machine.GetTravelCount(), 1);
        // The old game state must be gone, while the next check requires that a new one has taken
        // its place.
        EXPECT_FALSE(FirstGameStates[Index].IsValid());
        EXPECT_NE(Match.GameState(Machine), nullptr);
    }
    EXPECT_FALSE(FirstGameMode.IsValid());
    EXPECT_NE(Match.GameMode(), nullptr);
    EXPECT_TRUE(Match.Host().GetUrl().Contains("?Restart"));
}

TEST(MatchOnMachines, FinishMatchCommandEndsTheMatchAtOnceEverywhere)
{
    FDeathMatchMatch Match;
    Match.StartMatch();
    FMatchFixture& Fixture = Match.Fixture();
    EXPECT_TRUE(Match.Host().Exec("FinishMatch"));
    // The state changes within the command itself, before any frame is stepped.
    EXPECT_EQ(Match.GameMode()->GetMatchState(), MatchState::WaitingPostMatch);
    // Within the same second of the clock, so the pause still reads its full length everywhere.
    Fixture.StepFrames(10);
    for (FGameInstance* Machine : Match.Machines())
    {
        EXPECT_EQ(Fixture.ScriptEvents(*Machine, "EventGameTerminate").Num(), 1);
        EXPECT_EQ(Match.GameState(*Machine)->RemainingTime, 10);
        // Goes through each player state a machine knows, not just its own player's, because the
        // end stops everybody.
        for (ADefaultPlayerState* State : FMatchFixture::FindAll<ADefaultPlayerState>(*Machine))
        {
            EXPECT_TRUE(State->m_IsDead);
            EXPECT_FALSE(State->m_CanMove);
            EXPECT_FALSE(State->m_CanFire);
            EXPECT_FALSE(State->m_IsOutOfBound);
        }
    }
    // A second one finds no match running.
    EXPECT_TRUE(Match.Host().Exec("FinishMatch"));
    // The command is still accepted, but it must not announce the end a second time.
    Fixture.StepFrames(30);
    EXPECT_EQ(Fixture.ScriptEvents(Match.Client(0), "EventGameTerminate").Num(), 1);
}

TEST(MatchOnMachines, KillFeedWithoutAHostPlayerAndConnectionMessageForOnePlayer)
{
    // The last argument leaves the host without a player of its own, so the only players are Ann
    // and Bob.
    FDeathMatchMatch Match("?Vavad_Name=Host", {"?Vavad_Name=Ann", "?Vavad_Name=Bob"}, false);
    Match.StartMatch();
    FMatchFixture& Fixture = Match.Fixture();
    const int32 AnnId = Match.PlayerIdOf(Match.Client(0));
    const int32 BobId = Match.PlayerIdOf(Match.Client(1));
    Match.PlayerState(Match.Host(), AnnId)->m_LastShootingEnemyId = BobId;
    // The shooter is set to Bob on purpose, to show that the weapon value alone decides whether
    // the line counts as a suicide. His id and name still appear in the message.
    Match.PlayerState(Match.Host(), AnnId)->m_LastShootingEnemyWeaponType = -1;
    Match.PlayerState(Match.Host(), AnnId)->m_Health = 0.f;
    Fixture.StepFrames(30);
    // Weapon -1 is a suicide whoever is named as killer.
    const FString Line = FString::Printf("%i Bob killed %i Ann with -1 (suicide)", BobId, AnnId);
    EXPECT_EQ(KillFeed(Fixture, Match.Client(0)), TArray<FString>{Line});
    EXPECT_EQ(KillFeed(Fixture, Match.Client(1)), TArray<FString>{Line});
    // The host has no player controller to hand the message to, so its feed stays empty; the
    // development build keeps a debug line about it instead.
    EXPECT_TRUE(KillFeed(Fixture, Match.Host()).IsEmpty());
    EXPECT_EQ(DebugLineTexts(Fixture, Match.Host())
                  .Contains("ADeathMatch_GameState::RPC_KillMessage PlayerController == nullptr"),
              static_cast<bool>(KAZ_DEVELOPMENT));

    // Called on the server with the host's context current and addressed by player id, so only
    // Bob's machine may raise the event.
    Match.OnHost([&]
                 { Match.GameState(Match.Host())->RPC_ConnectionMessage(BobId, FString("Welcome Bob")); });
    Fixture.StepFrames(30);
    EXPECT_EQ(Fixture.ScriptEvents(Match.Client(0), "EventConnectionMessage").Num(), 0);
    const TArray<FScriptEventRecord> ToBob = Fixture.ScriptEvents(Match.Client(1), "EventConnectionMessage");
    ASSERT_EQ(ToBob.Num(), 1);
    EXPECT_EQ(ToBob[0].Args.Get<int32>("PlayerId"), BobId);
    // The text given to the call arrives in the argument named PlayerName.
    EXPECT_EQ(ToBob[0].Args.Get<FString>("PlayerName"), FString("Welcome Bob"));
}
