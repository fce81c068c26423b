// The spawn chooser on a server world: which starts are first-spawn starts, the order they are handed
// out in, and the random choice among the other starts.

#include "Core/DebugMessage.h"
#include "Framework/Player.h"
#include "Framework/PlayerStart.h"
#include "GameModes/DeathMatch_GameMode.h"
#include "GameModes/DeathMatch_PlayerController.h"
#include "GameModes/DefaultPlayerState.h"
#include "Runtime/Machine.h"
#include "Support/WorldTestActors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace
{
// Builds a listen server world with a death match game mode and asks the mode for player starts. A
// test adds tagged starts first, then logs players in and calls ChoosePlayerStart, which sorts the
// starts into two lists when it has none yet. With sixteen "PS" starts, a player's first spawn
// takes the next one in a fixed order; otherwise the choice is random among the other starts.
// Tests therefore compare exact tags for first spawns and sets of starts for random ones.
class FSpawnMachine
{
public:
    FSpawnMachine() : Machine("host", NM_ListenServer), Scope(Machine.GetContext())
    {
        // The world has to exist before the game mode can be spawned into it, and the classes are
        // set before any login uses them.
        Machine.BuildWorld(nullptr, false);
        GameMode = World().SpawnActor<ADeathMatch_GameMode>();
        GameMode->DefaultPawnClass = ATestPawn::StaticClass();
        GameMode->PlayerControllerClass = ADeathMatch_PlayerController::StaticClass();
        GameMode->InitGameState();
        std::srand(5);
    }

    UWorld& World() { return *Machine.GetWorld(); }

    APlayerStart* AddStart(const FString& Tag, const FVector& Location)
    {
        FActorSpawnParameters Parameters;
        // Lets a start be placed where something already stands. One test puts several starts on
        // the same point.
        Parameters.bNoCollisionFail = true;
        auto* Start = World().SpawnActor<APlayerStart>(APlayerStart::StaticClass(), Location,
                                                       FRotator::ZeroRotator, Parameters);
        Start->PlayerStartTag = FName(Tag);
        return Start;
    }

    // Connection ids count from 1: the first player gets 0 + 1. The vector owns the players
    // through unique_ptr, so the raw pointer given to Login stays valid when the vector grows.
    APlayerController* AddPlayer()
    {
        Players.push_back(UPlayer::MakeRemote(static_cast<FConnectionId>(Players.size() + 1), "peer"));
        FString Error;
        return GameMode->Login(Players.back().get(), FString(), FString(), FUniqueNetIdRepl(), Error);
    }

    // The tag of the start chosen for a new player's first spawn.
    FString FirstSpawnTagOfNewPlayer()
    {
        // Logs in a new player on each call, because a player takes a numbered start once at most.
        const APlayerStart* Start = GameMode->ChoosePlayerStart(AddPlayer());
        return Start ? Start->PlayerStartTag.ToString() : FString("none");
    }

    static TArray<FString> Tags(const TArray<TWeakObjectPtr<APlayerStart>>& Starts)
    {
        TArray<FString> Found;
        for (const TWeakObjectPtr<APlayerStart>& Start : Starts)
        {
            Found.Add(Start->PlayerStartTag.ToString());
        }
        return Found;
    }

    // Compares the whole text, so a line counts only if it matches exactly. Repeated lines are
    // counted separately, which tells how often the mode complained.
    int32 CountDebugLines(const FString& Text) const
    {
        int32 Count = 0;
        for (const FDebugLine& Line : FDebugMessages::GetLines())
        {
            Count += Line.Text == Text ? 1 : 0;
        }
        return Count;
    }

    // Scope is built from Machine's context, so Machine must be declared first. Destruction runs
    // the other way: the players go first, then the scope, then the machine.
    FMachine Machine;
    FMachineScope Scope;
    ADeathMatch_GameMode* GameMode = nullptr;
    std::vector<std::unique_ptr<UPlayer>> Players;
};

const FString InvalidCountLine =
    "ADeathMatch_GameMode::ChoosePlayerStart Number Of Spawn is not valid (!= 16)";
const FString NoRespawnLine = "ADeathMatch_GameMode::RespawnPlayer respawnPosition == nullptr";
} // namespace

TEST(SpawnPoints, FirstSpawnOrderTable)
{
    // Neighbours in a pair lie 8 apart, half of the sixteen, so early players are spread out: 0
    // and 8, then 4 and 12. The even indexes are used up before the odd ones begin with 1 and 9.
    // From counter 16 on the answer is 0.
    const int32 Expected[] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 3, 11, 5, 13, 7, 15, 0, 0};
    for (int32 Counter = 0; Counter < 18; ++Counter)
    {
        EXPECT_EQ(ADeathMatch_GameMode::GetFirstSpawnIndex(Counter), Expected[Counter]) << Counter;
    }
    EXPECT_EQ(ADeathMatch_GameMode::GetFirstSpawnIndex(1000000), 0);
}

TEST(SpawnPoints, SixteenTaggedStartsAreHandedOutInTheSpreadingOrderThenTheFirstAgain)
{
    struct FCase
    {
        const char* Format;
        TArray<FString> HandOut;
    };
    // The order gives positions in the sorted list, not numbers in the tags. The second player
    // gets position 8, which is PS_09 with padded numbers but PS_2 without, because PS_10 to PS_16
    // sort ahead of it.
    const FCase Cases[] = {
        {"PS_%02i",
         {"PS_01", "PS_09", "PS_05", "PS_13", "PS_03", "PS_11", "PS_07", "PS_15", "PS_02", "PS_10", "PS_04",
          "PS_12", "PS_06", "PS_14", "PS_08", "PS_16", "PS_01", "PS_01"}},
        // Sorted as text: PS_1, PS_10 ... PS_16, PS_2 ... PS_9.
        {"PS_%i",
         {"PS_1", "PS_2", "PS_13", "PS_6", "PS_11", "PS_4", "PS_15", "PS_8", "PS_10", "PS_3", "PS_12", "PS_5",
          "PS_14", "PS_7", "PS_16", "PS_9", "PS_1"}},
    };
    for (const FCase& Case : Cases)
    {
        FSpawnMachine Host;
        // Placed out of order; the sort alone decides.
        for (const int32 Number : {7, 3, 16, 1, 12, 9, 5, 14, 2, 11, 8, 15, 4, 10, 6, 13})
        {
            Host.AddStart(FString::Printf(Case.Format, Number),
                          FVector(100.f * static_cast<float>(Number), 0.f, 0.f));
        }
        // Has no "PS" in its tag, so it neither counts towards the sixteen nor appears among the
        // first spawns.
        Host.AddStart("Respawn", FVector(0.f, 5000.f, 0.f));
        TArray<FString> HandOut;
        for (int32 Player = 0; Player < Case.HandOut.Num(); ++Player)
        {
            HandOut.Add(Host.FirstSpawnTagOfNewPlayer());
        }
        EXPECT_EQ(HandOut, Case.HandOut) << Case.Format;
        // The counter keeps rising past 16, to 18 and 17 in these cases, while the players beyond
        // the sixteenth share the first start.
        EXPECT_EQ(Host.GameMode->GetFirstSpawnCounter(), Case.HandOut.Num());
        EXPECT_EQ(Host.CountDebugLines(InvalidCountLine), 0);
    }
}

TEST(SpawnPoints, TagsContainingPSInAnyCaseAreFirstSpawnStarts)
{
    FSpawnMachine Host;
    // The two letters may stand anywhere: "caps" qualifies through its ending. "P_S" and "S P"
    // below do not, since the letters must be adjacent and in that order.
    const TArray<FString> FirstSpawnTags = {"PS_01", "ps_02", "Ps", "myPSstart", "caps"};
    const TArray<FString> RespawnTags = {"", "P_S", "Respawn", "S P"};
    for (const FString& Tag : FirstSpawnTags)
    {
        Host.AddStart(Tag, FVector::ZeroVector);
    }
    for (const FString& Tag : RespawnTags)
    {
        Host.AddStart(Tag, FVector(0.f, 3000.f, 0.f));
    }
    // Called for its side effect: the first choice fills the two lists read below. The start it
    // returns does not matter.
    Host.GameMode->ChoosePlayerStart(Host.AddPlayer());
    // Each list sorted by tag without regard to case.
    EXPECT_EQ(FSpawnMachine::Tags(Host.GameMode->GetFirstSpawnStarts()),
              (TArray<FString>{"caps", "myPSstart", "Ps", "PS_01", "ps_02"}));
    EXPECT_EQ(FSpawnMachine::Tags(Host.GameMode->GetRespawnStarts()),
              (TArray<FString>{"", "P_S", "Respawn", "S P"}));
}

TEST(SpawnPoints, WithoutSixteenTaggedStartsEverySpawnIsRandomAmongTheOthers)
{
    FSpawnMachine Host;
    // One short of sixteen, so the numbered starts are not used at all, not even the fifteen that
    // exist.
    for (int32 Number = 1; Number <= 15; ++Number)
    {
        Host.AddStart(FString::Printf("PS_%02i", Number),
                      FVector(500.f * static_cast<float>(Number), 0.f, 0.f));
    }
    const std::set<APlayerStart*> Respawns = {Host.AddStart("A", FVector(0.f, 3000.f, 0.f)),
                                              Host.AddStart("B", FVector(0.f, 6000.f, 0.f)),
                                              Host.AddStart("C", FVector(0.f, 9000.f, 0.f))};
    std::set<APlayerStart*> Chosen;
    // With three starts, 40 draws would miss one of them less than once in a million runs, and the
    // fixed seed makes the result repeatable.
    for (int32 Player = 0; Player < 40; ++Player)
    {
        APlayerController* Controller = Host.AddPlayer();
        APlayerStart* Start = Host.GameMode->ChoosePlayerStart(Controller);
        EXPECT_EQ(Respawns.count(Start), 1u);
        Chosen.insert(Start);
        // A random start does not use up the player's first spawn, so the flag stays set.
        EXPECT_TRUE(Cast<ADefaultPlayerState>(Controller->PlayerState)->m_IsFirstSpawn);
    }
    EXPECT_EQ(Chosen, Respawns);
    EXPECT_EQ(Host.GameMode->GetFirstSpawnCounter(), 0);
    // One line for 40 choices: the lists are filled by the first choice and kept, so the count is
    // not checked again.
    EXPECT_EQ(Host.CountDebugLines(InvalidCountLine), KAZ_DEVELOPMENT ? 1 : 0);
}

TEST(SpawnPoints, RespawnPrefersFreeStartsThenOccupiedOnesWithRoomNearby)
{
    FSpawnMachine Host;
    APlayerStart* Free = Host.AddStart("Free", FVector(0.f, 3000.f, 0.f));
    APlayerStart* Blocked = Host.AddStart("Blocked", FVector(0.f, 9000.f, 0.f));
    APlayerStart* AlsoBlocked = Host.AddStart("AlsoBlocked", FVector(0.f, 15000.f, 0.f));
    // A box on the start itself blocks it but leaves space around it, so the start is occupied yet
    // still usable with a shifted position.
    SpawnTestBox(Host.World(), Blocked->GetActorLocation(), FVector(150.f, 150.f, 150.f));
    SpawnTestBox(Host.World(), AlsoBlocked->GetActorLocation(), FVector(150.f, 150.f, 150.f));
    APlayerController* Player = Host.AddPlayer();
    // Repeated because the choice is random: a single draw could hit the free start by luck even
    // if the blocked ones were in the running.
    for (int32 Draw = 0; Draw < 20; ++Draw)
    {
        EXPECT_EQ(Host.GameMode->ChoosePlayerStart(Player), Free);
    }

    // Every start blocked, with room beside each: one of them at random.
    SpawnTestBox(Host.World(), Free->GetActorLocation(), FVector(150.f, 150.f, 150.f));
    std::set<APlayerStart*> Chosen;
    for (int32 Draw = 0; Draw < 40; ++Draw)
    {
        Chosen.insert(Host.GameMode->ChoosePlayerStart(Player));
    }
    EXPECT_EQ(Chosen, (std::set<APlayerStart*>{Free, Blocked, AlsoBlocked}));

    // No room anywhere: no start, and the respawn shows its line and leaves the player be.
    SpawnTestBox(Host.World(), FVector::ZeroVector, FVector(100000.f, 100000.f, 100000.f));
    EXPECT_EQ(Host.GameMode->ChoosePlayerStart(Player), nullptr);
    Host.GameMode->RespawnPlayer(Player);
    EXPECT_EQ(Host.CountDebugLines(NoRespawnLine), KAZ_DEVELOPMENT ? 1 : 0);
    // Checks how the line is shown: 100 seconds, in red, with key -1. Builds without debug lines
    // find no match here.
    for (const FDebugLine& Line : FDebugMessages::GetLines())
    {
        if (Line.Text == NoRespawnLine)
        {
            EXPECT_EQ(Line.Seconds, 100.f);
            EXPECT_EQ(Line.Color, EDebugColor::Red);
            EXPECT_EQ(Line.Key, -1);
        }
    }
}

TEST(SpawnPoints, AMapWithoutStartsRebuildsItsListsAtEveryChoice)
{
    FSpawnMachine Host;
    APlayerController* Player = Host.AddPlayer();
    Host.GameMode->RespawnPlayer(Player);
    Host.GameMode->RespawnPlayer(Player);
    // Two respawns give two lines, whereas a map with starts gives one. Empty lists count as not
    // built yet, so each choice gathers and checks the starts again.
    EXPECT_EQ(Host.CountDebugLines(InvalidCountLine), KAZ_DEVELOPMENT ? 2 : 0);
    EXPECT_EQ(Host.CountDebugLines(NoRespawnLine), KAZ_DEVELOPMENT ? 2 : 0);
    // A start added afterwards is found, since the lists were still empty.
    APlayerStart* Late = Host.AddStart("Late", FVector(0.f, 3000.f, 0.f));
    EXPECT_EQ(Host.GameMode->ChoosePlayerStart(Player), Late);
}

TEST(SpawnPoints, APlayerTakesOneNumberedStartEvenAfterInitialize)
{
    FSpawnMachine Host;
    for (int32 Number = 1; Number <= 16; ++Number)
    {
        Host.AddStart(FString::Printf("PS_%02i", Number),
                      FVector(500.f * static_cast<float>(Number), 0.f, 0.f));
    }
    APlayerStart* Respawn = Host.AddStart("Respawn", FVector(0.f, 3000.f, 0.f));
    APlayerController* Player = Host.AddPlayer();
    EXPECT_EQ(Host.GameMode->ChoosePlayerStart(Player)->PlayerStartTag, FName("PS_01"));
    // Resets the record as a match start does. The first-spawn flag is not among the fields reset,
    // so the next choice goes to the other starts.
    Cast<ADefaultPlayerState>(Player->PlayerState)->Initialize();
    // With a single start outside the numbered ones, the random choice has one possible result.
    EXPECT_EQ(Host.GameMode->ChoosePlayerStart(Player), Respawn);
    EXPECT_EQ(Host.GameMode->GetFirstSpawnCounter(), 1);
}
