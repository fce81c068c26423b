// The per-frame match rules on a server, with exact frame times: the arena sphere and its grace,
// suffocation, deaths, kill credits and the kill limit, the respawn countdown, the match start and end.

#include "Core/DebugMessage.h"
#include "Core/Log.h"
#include "DeathMatchServerMachine.h"
#include "Framework/PlayerStart.h"
#include "GameModes/DeathMatch_GameState.h"
#include "GameModes/DeathMatch_PlayerController.h"
#include "Net/RemoteCallLog.h"
#include "Object/ScriptEventLog.h"
#include "Support/WorldTestActors.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Drives the death match game mode one update at a time with chosen frame times and compares the
// calls it makes, in order, with the state it leaves. FUpdateMachine starts a match, logs players
// in with a pawn and a reset record, and gathers script events and remote calls into one timeline.
// A test puts a player's record or pawn into some condition, runs Update, then reads the record
// and takes the timeline. Take empties the timeline, so a test calls it once after setup to drop
// the login noise. The last test uses the plain server machine instead and steps the match clock
// by hand.
const FVector Inside(1000.f, 0.f, 0.f);
// Just past the radius of 51660 on a diagonal.
const FVector Outside(30000.f, 30000.f, 30000.f);

// A running match whose players are the server's own (local) controllers, so every client call runs
// here at once and lands in one timeline.
class FUpdateMachine : public FDeathMatchServerMachine
{
public:
    // The observers go in before StartPlay and StartMatch, so the timeline already holds whatever
    // those two produce by the time a test begins.
    FUpdateMachine()
    {
        On(
            [&]
            {
                // Native classes: no content script restores health behind the test's back.
                GameMode->PlayerControllerClass = ADeathMatch_PlayerController::StaticClass();
                GameMode->DefaultPawnClass = ATestPawn::StaticClass();
                // The two scores differ in size and sign so that a total shows how it came about:
                // one kill and one death give 10 - 1 = 9, two kills alone give 20.
                GameMode->KillScore = 10;
                GameMode->DeathScore = -1;
                // Both observers append to the same array as the calls happen, which is what lets
                // a test check the order between a remote call and the script event it raises.
                // They capture this, so they must not outlive the object.
                FScriptEventLog::SetObserver(
                    [this](const FScriptEventRecord& Record)
                    { Timeline.Add(Record.Event.ToString() + Describe(Record.Args)); });
                FRemoteCallLog::SetObserver(
                    [this](const FRemoteCallRecord& Record)
                    { Timeline.Add(Record.Function.ToString() + Describe(Record.Args)); });
                GameMode->StartPlay();
                GameMode->StartMatch();
            });
        // A fixed seed makes any choice drawn from std::rand repeat from run to run.
        std::srand(3);
    }

    // The observers hold a pointer to this object, so they are removed here, in the body, while
    // the timeline and the base class machine still exist.
    ~FUpdateMachine()
    {
        On(
            []
            {
                FScriptEventLog::SetObserver(nullptr);
                FRemoteCallLog::SetObserver(nullptr);
            });
    }

    // Plain pointers into the machine's world. They own nothing and are usable only while the host
    // that made them is alive.
    struct FPlayer
    {
        ADeathMatch_PlayerController* Controller = nullptr;
        ADefaultPlayerState* State = nullptr;
        APawn* Pawn = nullptr;
    };

    // Logs in through the normal login options, then places a pawn by hand so that the test
    // decides whether the player starts inside or outside the arena. Initialize comes last and
    // gives the record full health and oxygen, so nothing but the location can trigger a rule on
    // the first update.
    FPlayer AddPlayer(const FString& Name, const FVector& Location = Inside)
    {
        FPlayer Player;
        Player.Controller = Cast<ADeathMatch_PlayerController>(LogIn("?Vavad_Name=" + Name, true));
        EXPECT_NE(Player.Controller, nullptr);
        Player.State = Cast<ADefaultPlayerState>(Player.Controller->PlayerState);
        On(
            [&]
            {
                Player.Pawn = SpawnTestPawn(*Machine.GetWorld(), Location, std::nullopt);
                Player.Controller->Possess(Player.Pawn);
                Player.State->Initialize();
            });
        return Player;
    }

    // Calls the game mode's own update directly, so the frame time is exactly the number given and
    // no other time passes between two calls.
    void Update(float DeltaSeconds)
    {
        On([&] { GameMode->Update(DeltaSeconds); });
    }

    // The timeline since the last call.
    TArray<FString> Take()
    {
        // Moving the array out leaves it in an unspecified state, so it is emptied explicitly
        // before new entries are added.
        TArray<FString> Taken = std::move(Timeline);
        Timeline.Empty();
        return Taken;
    }

    ADeathMatch_GameState* State() { return GameMode->GetGameState<ADeathMatch_GameState>(); }

private:
    // The arguments of a kill message, which tell one death from another.
    static FString Describe(const FScriptArgs& Args)
    {
        // Calls without a killed player are recorded by name alone. This keeps expected lists
        // short, as in "RPC_OutOfBound".
        if (!Args.Find("PlayerKilledId"))
        {
            return FString();
        }
        // The bracket stays open here because the suicide flag may still have to go inside it.
        // Killer 999 with no name and weapon 2 gives "(999,," followed by the victim's id and
        // name, then ",2".
        FString Text =
            FString::Printf("(%i,%s,%i,%s,%i", Args.Get<int32>("PlayerKillerId"),
                            Args.Get<FString>("PlayerKillerName"), Args.Get<int32>("PlayerKilledId"),
                            Args.Get<FString>("PlayerKilledName"), Args.Get<int32>("WeaponType"));
        // The script event carries this flag and the remote call does not, so the same death reads
        // ",2)" in one entry and ",2,kill)" in the other.
        if (const FScriptValue* Suicide = Args.Find("isSuicide"))
        {
            Text += *Suicide->GetIf<bool>() ? ",suicide" : ",kill";
        }
        return Text + ")";
    }

    TArray<FString> Timeline;
};

// Builds the same text as Describe up to the weapon and leaves the bracket open. The caller closes
// it with ")" for the remote call, or with ",kill)" or ",suicide)" for the event.
FString KillMessage(int32 KillerId, const FString& KillerName, const FUpdateMachine::FPlayer& Victim,
                    int32 Weapon)
{
    return FString::Printf("(%i,%s,%i,%s,%i", KillerId, KillerName, Victim.State->PlayerId,
                           Victim.State->PlayerName, Weapon);
}
} // namespace

TEST(MatchUpdate, LeavingTheArenaWarnsOnceThenKillsOnTheFirstUpdatePastTheGrace)
{
    FUpdateMachine Host;
    const FUpdateMachine::FPlayer Ann = Host.AddPlayer("Ann", Outside);
    Host.Take();

    // The update that notices the exit raises the warning but adds none of its own 0.5 s, so the
    // timer still reads 0 afterwards.
    Host.Update(0.5f);
    EXPECT_EQ(Host.Take(), (TArray<FString>{"RPC_OutOfBound", "EventOutOfBound"}));
    EXPECT_TRUE(Ann.State->m_IsOutOfBound);
    EXPECT_EQ(Ann.State->m_TimeOnOutOfBound, 0.f);

    // Exactly 5.0 s is still within the grace.
    for (int32 Second = 0; Second < 5; ++Second)
    {
        Host.Update(1.0f);
    }
    EXPECT_TRUE(Host.Take().IsEmpty());
    // Whole seconds add up without rounding in a float, so this is exactly 5.0 and shows that the
    // limit is compared with "greater than".
    EXPECT_EQ(Ann.State->m_TimeOnOutOfBound, 5.0f);
    EXPECT_EQ(Ann.State->m_Health, 100.f);

    // A shooter is on record to show that leaving the arena overrides it: the death below is still
    // a suicide and credits nobody.
    Ann.State->m_LastShootingEnemyId = 3;
    // 5.0 + 0.01 passes the grace, so the player dies in this same update.
    Host.Update(0.01f);
    const FString Suicide = KillMessage(-1, "", Ann, -1);
    // The warning is withdrawn before the death is announced. The kill message then comes ahead of
    // the death events, and each remote call is directly followed by the event it raises, because
    // the controllers are local.
    EXPECT_EQ(Host.Take(), (TArray<FString>{"RPC_InBound", "EventInBound", "RPC_KillMessage" + Suicide + ")",
                                            "EventKillMessage" + Suicide + ",suicide)", "EventServerDie",
                                            "RPC_Die", "EventClientDie"}));
    EXPECT_FALSE(Ann.State->m_IsOutOfBound);
    EXPECT_EQ(Ann.State->m_TimeOnOutOfBound, 0.f);
    EXPECT_EQ(Ann.State->m_Health, 0.f);
    EXPECT_EQ(Ann.State->m_LastShootingEnemyId, -1);
    EXPECT_TRUE(Ann.State->m_IsDead);
    EXPECT_EQ(Ann.State->m_Death, 1);
    // The death costs DeathScore, -1, and a suicide brings no KillScore to anyone.
    EXPECT_EQ(Ann.State->Score, -1.f);

    // A dead ship outside is not watched.
    Host.Update(0.5f);
    EXPECT_TRUE(Host.Take().IsEmpty());
}

TEST(MatchUpdate, ComingBackInsideEndsTheWarningAndTheNextExitStartsFromZero)
{
    FUpdateMachine Host;
    const FUpdateMachine::FPlayer Ann = Host.AddPlayer("Ann", Outside);
    Host.Update(0.1f);
    // The first update above only starts the warning, so 49 further steps of 0.1 s make 4.9 s,
    // just short of the grace. The sum is not exact in floating point, hence the tolerance in the
    // check.
    for (int32 Step = 0; Step < 49; ++Step)
    {
        Host.Update(0.1f);
    }
    EXPECT_NEAR(Ann.State->m_TimeOnOutOfBound, 4.9f, 1e-4f);
    Host.Take();

    Host.On([&] { Ann.Pawn->SetActorLocation(Inside); });
    Host.Update(0.1f);
    EXPECT_EQ(Host.Take(), (TArray<FString>{"RPC_InBound", "EventInBound"}));
    EXPECT_FALSE(Ann.State->m_IsOutOfBound);
    EXPECT_EQ(Ann.State->m_TimeOnOutOfBound, 0.f);
    Host.Update(0.1f);
    // Nothing is sent while the player simply stays inside; the messages mark a change of side.
    EXPECT_TRUE(Host.Take().IsEmpty());

    Host.On([&] { Ann.Pawn->SetActorLocation(Outside); });
    // Time outside after the second exit is 0, then 4.0, then exactly 5.0 s, which is still alive.
    // Had the 4.9 s of the first exit been kept, or this update's 0.1 s been counted, the total
    // would have passed 5 and killed the player.
    Host.Update(0.1f);
    Host.Update(4.0f);
    Host.Update(1.0f);
    EXPECT_EQ(Host.Take(), (TArray<FString>{"RPC_OutOfBound", "EventOutOfBound"}));
    EXPECT_FALSE(Ann.State->m_IsDead);
    Host.ExpectLog("ADeathMatch_GameMode::Update Player = Ann, OutOfBound");
    Host.ExpectLog("ADeathMatch_GameMode::Update Player = Ann, InBound");
}

TEST(MatchUpdate, SuffocationTakesATenthOfMaximumHealthPerSecond)
{
    struct FCase
    {
        float MaxHealth;
        float Health;
        float DeltaSeconds;
        float HealthAfter;
        // The last shooter after the update: kept unless the subtraction went below 0.
        int32 ShooterAfter;
    };
    // The loss is MaxHealth * 0.1 * DeltaSeconds. With a maximum of 200 and 0.5 s it is 10, so 100
    // becomes 90. With a maximum of 100, 10 health and 1.0 s it lands on exactly 0: the player
    // dies but the shooter stays. With 1.5 s it would be 10 - 15 = -5, so health stops at 0 and
    // the shooter is cleared to -1.
    const FCase Cases[] = {
        {100.f, 100.f, 0.5f, 95.f, 7}, {200.f, 100.f, 0.5f, 90.f, 7}, {100.f, 10.f, 1.0f, 0.f, 7},
        {100.f, 10.f, 1.5f, 0.f, -1},  {100.f, 1.0f, 0.1f, 0.f, 7},   {100.f, 0.5f, 0.1f, 0.f, -1},
    };
    for (const FCase& Case : Cases)
    {
        // A new host for each case, so no timer, death or score carries over from the one before.
        FUpdateMachine Host;
        const FUpdateMachine::FPlayer Ann = Host.AddPlayer("Ann");
        Ann.State->m_Oxygen = 0.f;
        Ann.State->m_MaxHealth = Case.MaxHealth;
        Ann.State->m_Health = Case.Health;
        Ann.State->m_LastShootingEnemyId = 7;
        Host.Update(Case.DeltaSeconds);
        EXPECT_EQ(Ann.State->m_TimerNoOxygen, Case.DeltaSeconds);
        // An expected health of 0 also stands for an expected death, since a player at 0 dies
        // within the same update.
        EXPECT_EQ(Ann.State->m_IsDead, Case.HealthAfter == 0.f) << Case.Health << " " << Case.DeltaSeconds;
        if (!Ann.State->m_IsDead)
        {
            EXPECT_EQ(Ann.State->m_Health, Case.HealthAfter);
        }
        EXPECT_EQ(Ann.State->m_LastShootingEnemyId, Case.ShooterAfter)
            << Case.Health << " " << Case.DeltaSeconds;
    }

    // A full-health ship dies after about ten seconds, a suicide; oxygen back resets the timer.
    FUpdateMachine Host;
    const FUpdateMachine::FPlayer Ann = Host.AddPlayer("Ann");
    Ann.State->m_Oxygen = 0.f;
    Ann.State->m_LastShootingEnemyId = 7;
    int32 Updates = 0;
    // The cap ends the loop if the player never dies, so a broken rule fails the count below
    // instead of hanging the run.
    while (!Ann.State->m_IsDead && Updates < 1000)
    {
        Host.Update(1.f / 60.f);
        ++Updates;
    }
    // 10 health per second at 60 updates per second is about 0.167 per update, so 100 health lasts
    // 600 updates. Rounding in the repeated subtraction may shift that by one.
    EXPECT_NEAR(Updates, 600, 1);
    EXPECT_EQ(Ann.State->m_LastShootingEnemyId, -1);
    const FUpdateMachine::FPlayer Bob = Host.AddPlayer("Bob");
    Bob.State->m_Oxygen = 0.f;
    Host.Update(0.25f);
    EXPECT_EQ(Bob.State->m_TimerNoOxygen, 0.25f);
    Bob.State->m_Oxygen = 1.f;
    Host.Update(0.25f);
    EXPECT_EQ(Bob.State->m_TimerNoOxygen, 0.f);
    // The first 0.25 s without oxygen cost 2.5 health. The second update, with oxygen back, costs
    // nothing and restores nothing.
    EXPECT_EQ(Bob.State->m_Health, 97.5f);
}

TEST(MatchUpdate, KillsAreCreditedToTheLastShooterAtTheEndOfTheUpdate)
{
    FUpdateMachine Host;
    const FUpdateMachine::FPlayer Ann = Host.AddPlayer("Ann");
    const FUpdateMachine::FPlayer Bob = Host.AddPlayer("Bob");
    const FUpdateMachine::FPlayer Cid = Host.AddPlayer("Cid");
    const FUpdateMachine::FPlayer Dan = Host.AddPlayer("Dan");
    const int32 Killer = Dan.State->PlayerId;
    // Ann and Bob fall to Dan, Cid to Ann (dying in the same update), in one update.
    Ann.State->m_LastShootingEnemyId = Killer;
    Ann.State->m_LastShootingEnemyWeaponType = 1;
    Bob.State->m_LastShootingEnemyId = Killer;
    Bob.State->m_LastShootingEnemyWeaponType = 3;
    Cid.State->m_LastShootingEnemyId = Ann.State->PlayerId;
    Cid.State->m_LastShootingEnemyWeaponType = 0;
    // Health is set to 0 directly, so the next update finds three dead players at once, with no
    // suffocation or arena rule involved.
    for (const FUpdateMachine::FPlayer* Victim : {&Ann, &Bob, &Cid})
    {
        Victim->State->m_Health = 0.f;
    }
    Host.Take();

    Host.Update(0.1f);
    // Five entries per death: the kill message and its event, the server death event, then the
    // client death call and its event. Credits add no entries.
    EXPECT_EQ(Host.Take().Num(), 3 * 5);
    EXPECT_EQ(Dan.State->m_Kill, 2);
    EXPECT_EQ(Dan.State->Score, 20.f);
    EXPECT_EQ(Ann.State->m_Kill, 1);
    // Ann loses 1 for her own death and gains 10 for Cid. Dying in the same update does not cost
    // her the credit.
    EXPECT_EQ(Ann.State->Score, 9.f);
    EXPECT_EQ(Bob.State->Score, -1.f);
    Host.ExpectLog("ADeathMatch_GameMode::Update Player = Dan, Player Add Kill, Kill = 2");
    Host.ExpectLog("ADeathMatch_GameMode::Update Player = Ann, Player Add Kill, Kill = 1");
    Host.ExpectLog("ADeathMatch_GameMode::Update Player = Bob, Player Dead, Death = 1");
    // The order is read from the log lines, so the check is made in development builds only.
    if (KAZ_DEVELOPMENT)
    {
        // Credits follow the order the killers were first counted: Dan (for Ann) before Ann (for Cid).
        Host.On(
            []
            {
                int32 DanLine = -1;
                int32 AnnLine = -1;
                int32 Index = 0;
                for (const FLogLine& Line : FLog::GetLines())
                {
                    // Keeps the position of the last matching line, and -1 while none has been
                    // seen.
                    DanLine = Line.Text.Contains("Player = Dan, Player Add Kill") ? Index : DanLine;
                    AnnLine = Line.Text.Contains("Player = Ann, Player Add Kill") ? Index : AnnLine;
                    ++Index;
                }
                EXPECT_LT(DanLine, AnnLine);
            });
    }
}

TEST(MatchUpdate, KillMessagesNameTheKillerEvenWhenGoneAndCreditNobodyThen)
{
    FUpdateMachine Host;
    const FUpdateMachine::FPlayer Ann = Host.AddPlayer("Ann");
    // No player has this id, as when a shooter has left before the victim dies.
    Ann.State->m_LastShootingEnemyId = 999;
    Ann.State->m_LastShootingEnemyWeaponType = 2;
    Ann.State->m_Health = 0.f;
    Host.Take();
    Host.Update(0.1f);
    const FString Message = KillMessage(999, "", Ann, 2);
    // The unknown id is still sent, with an empty name, and the death counts as a kill. Compare
    // the suicide, where the killer id is -1.
    EXPECT_EQ(Host.Take(),
              (TArray<FString>{"RPC_KillMessage" + Message + ")", "EventKillMessage" + Message + ",kill)",
                               "EventServerDie", "RPC_Die", "EventClientDie"}));
    EXPECT_EQ(Ann.State->m_Kill, 0);
    EXPECT_EQ(Ann.State->Score, -1.f);
    EXPECT_EQ(Host.On([&] { return Host.GameMode->GetPlayerNameById(Ann.State->PlayerId); }), FString("Ann"));
    EXPECT_EQ(Host.On([&] { return Host.GameMode->GetPlayerNameById(999); }), FString());
}

TEST(MatchUpdate, TheKillLimitIsReachedByEqualityAfterEveryCredit)
{
    struct FCase
    {
        int32 Limit;
        int32 KillsBefore;
        bool bEnds;
    };
    // Dan gains two kills in one update and the limit is compared afterwards. 28 + 2 = 30 ends the
    // match, 27 + 2 = 29 is short, and 29 + 2 = 31 has stepped over the limit and does not end it.
    // For the same reason a limit of 1 is missed by going from 0 to 2. A limit of 0 ends nothing
    // here.
    const FCase Cases[] = {{30, 28, true}, {30, 27, false}, {30, 29, false}, {0, 28, false}, {1, 0, false}};
    for (const FCase& Case : Cases)
    {
        FUpdateMachine Host;
        Host.GameMode->NumberMaxOfKills = Case.Limit;
        const FUpdateMachine::FPlayer Ann = Host.AddPlayer("Ann");
        const FUpdateMachine::FPlayer Bob = Host.AddPlayer("Bob");
        const FUpdateMachine::FPlayer Dan = Host.AddPlayer("Dan");
        Dan.State->m_Kill = Case.KillsBefore;
        for (const FUpdateMachine::FPlayer* Victim : {&Ann, &Bob})
        {
            Victim->State->m_LastShootingEnemyId = Dan.State->PlayerId;
            Victim->State->m_Health = 0.f;
        }
        Host.Update(0.1f);
        EXPECT_EQ(Dan.State->m_Kill, Case.KillsBefore + 2);
        EXPECT_EQ(Host.GameMode->GetMatchState() == MatchState::WaitingPostMatch, Case.bEnds)
            << Case.Limit << " " << Case.KillsBefore;
        if (Case.bEnds)
        {
            // Ended after the credits: the whole update's kills were counted first.
            EXPECT_EQ(Host.State()->RemainingTime, Host.GameMode->TimeBetweenMatches);
            // Nobody shot Dan. Ending the match marks him dead and stops him moving.
            EXPECT_TRUE(Dan.State->m_IsDead);
            EXPECT_FALSE(Dan.State->m_CanMove);
        }
    }
}

TEST(MatchUpdate, RespawnOnTheFirstUpdateWhereThreeSecondsHaveGone)
{
    FUpdateMachine Host;
    const FUpdateMachine::FPlayer Ann = Host.AddPlayer("Ann");
    // Well away from where AddPlayer puts the pawn, so the location check below proves that it was
    // moved.
    FVector StartLocation(0.f, 4000.f, 0.f);
    const FRotator StartRotation(0.f, 90.f, 0.f);
    // The tag does not contain "PS", which makes this an ordinary respawn start, and it is the
    // only one added here.
    Host.On(
        [&]
        {
            FActorSpawnParameters Parameters;
            Parameters.bNoCollisionFail = true;
            Host.Machine.GetWorld()
                ->SpawnActor<APlayerStart>(APlayerStart::StaticClass(), StartLocation, StartRotation,
                                           Parameters)
                ->PlayerStartTag = "Respawn";
        });
    Ann.State->m_Health = 0.f;
    Host.Update(1.0f);
    // The death update itself does not count down.
    EXPECT_EQ(Ann.State->m_TimerRespawn, 3.0f);
    // The countdown goes from 3 to 2 to 1, and the third update brings it to exactly 0, which is
    // enough to respawn.
    Host.Update(1.0f);
    Host.Update(1.0f);
    Host.Take();
    EXPECT_TRUE(Ann.State->m_IsDead);
    Host.Update(1.0f);
    EXPECT_EQ(Host.Take(), (TArray<FString>{"RPC_Respawn", "EventRespawn"}));
    EXPECT_FALSE(Ann.State->m_IsDead);
    EXPECT_EQ(Ann.Pawn->GetActorLocation(), StartLocation);
    // Rotations are compared with a small tolerance because the angles may not come back bit for
    // bit.
    EXPECT_TRUE(Ann.Pawn->GetActorRotation().Equals(StartRotation, 1e-3f));
    Host.ExpectLog("ADeathMatch_GameMode::Update Player = Ann, Player Respawn");

    // Health is the scripts' to restore: still 0, the ship dies again at the next update.
    Host.Update(0.1f);
    EXPECT_TRUE(Ann.State->m_IsDead);
    EXPECT_EQ(Ann.State->m_Death, 2);
}

TEST(MatchUpdate, SpectatorsAndForeignRecordsAreLeftOut)
{
    FUpdateMachine Host;
    const FUpdateMachine::FPlayer Spy = Host.AddPlayer("Spy", Outside);
    // Outside the arena, without health and without oxygen: each of these would act on a playing
    // record, so silence shows that the spectator flag comes first.
    Spy.State->m_IsSpectate = true;
    Spy.State->m_Health = 0.f;
    Spy.State->m_Oxygen = 0.f;
    // Changed after Spy has logged in, so that only the next player gets a record that is not an
    // ADefaultPlayerState. The update has to pass over it.
    Host.GameMode->PlayerStateClass = APlayerState::StaticClass();
    APlayerController* Plain = Host.LogIn("?Vavad_Name=Plain", true);
    ASSERT_NE(Plain, nullptr);
    Host.Take();
    Host.Update(1.0f);
    EXPECT_TRUE(Host.Take().IsEmpty());
    EXPECT_FALSE(Spy.State->m_IsDead);
    EXPECT_FALSE(Spy.State->m_IsOutOfBound);
}

TEST(MatchFlow, StartAndFinishOnTheServer)
{
    FDeathMatchServerMachine Host;
    // Ann is logged in before play starts, so the match start has a player to initialize and
    // release.
    APlayerController* Ann = Host.LogIn("?Vavad_Name=Ann", true);
    auto* AnnState = Cast<ADefaultPlayerState>(Ann->PlayerState);
    auto* GameState = Host.GameMode->GetGameState<ADeathMatch_GameState>();
    Host.On([&] { Host.GameMode->StartPlay(); });
    // One second of warmup, which makes the very next clock tick the one that starts the match.
    EXPECT_EQ(GameState->RemainingTime, 1);
    Host.ExpectLog("ADeathMatch_GameMode::HandleMatchIsWaitingToStart Set WarmupTime ok");

    // Typed while the match waits: nothing.
    Host.On([&] { Host.GameMode->FinishMatch(); });
    EXPECT_EQ(Host.GameMode->GetMatchState(), MatchState::WaitingToStart);
    Host.ExpectLog("ADeathMatch_GameMode::FinishMatch !IsMatchInProgress()");

    // The clock's tick at 1 starts the match.
    Host.On([&] { Host.GameMode->OnMatchTimer(); });
    EXPECT_EQ(Host.GameMode->GetMatchState(), MatchState::InProgress);
    EXPECT_EQ(GameState->RemainingTime, 300);
    EXPECT_TRUE(AnnState->m_CanMove);
    Host.ExpectLog("ADeathMatch_GameMode::HandleMatchHasStarted");
    Host.ExpectLog("ADeathMatch_GameMode::HandleMatchHasStarted RPC_GameStart");
    Host.ExpectLog("ADeathMatch_GameMode::HandleMatchHasStarted PlayerState->Initialize()");

    // 299 ticks take the clock from 300 to 1 with the match still running. The tick that finds it
    // at 1 ends the match and loads the 10 s pause, so the clock is never seen at 0 on the way.
    for (int32 Tick = 0; Tick < 299; ++Tick)
    {
        Host.On([&] { Host.GameMode->OnMatchTimer(); });
    }
    EXPECT_EQ(Host.GameMode->GetMatchState(), MatchState::InProgress);
    EXPECT_EQ(GameState->RemainingTime, 1);
    Host.On([&] { Host.GameMode->OnMatchTimer(); });
    EXPECT_EQ(Host.GameMode->GetMatchState(), MatchState::WaitingPostMatch);
    EXPECT_EQ(GameState->RemainingTime, 10);
    EXPECT_TRUE(AnnState->m_IsDead);
    EXPECT_FALSE(AnnState->m_CanFire);
    Host.ExpectLog("ADeathMatch_GameMode::FinishMatch ok");

    // A clock that stands at 0 (or below) does nothing.
    GameState->RemainingTime = 0;
    Host.On([&] { Host.GameMode->OnMatchTimer(); });
    EXPECT_EQ(GameState->RemainingTime, 0);
}
