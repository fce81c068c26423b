// The player state's own behaviour and the replicated lists of the match records.

#include "GameModes/DeathMatch_GameState.h"
#include "GameModes/DefaultGameState.h"
#include "GameModes/DefaultPlayerState.h"
#include "Net/LifetimeProperty.h"

#include <gtest/gtest.h>

namespace
{
// Returns the names an actor registers for replication, in registration order and without the
// first SkipFirst of them. If SkipFirst reaches the length of the list, the loop never runs and
// the result is empty.
TArray<FString> ReplicatedNames(const AActor& Actor, int32 SkipFirst)
{
    TArray<FLifetimeProperty> Properties;
    Actor.GetLifetimeReplicatedProps(Properties);
    TArray<FString> Names;
    for (int32 Index = SkipFirst; Index < Properties.Num(); ++Index)
    {
        Names.Add(Properties[Index].Name.ToString());
    }
    return Names;
}

// Counts the properties TBase registers, using a throwaway instance. The tests skip that many
// rather than a fixed number, so they keep holding when the base list grows or shrinks.
template <typename TBase> int32 BaseListLength()
{
    TArray<FLifetimeProperty> Properties;
    TBase().GetLifetimeReplicatedProps(Properties);
    return Properties.Num();
}
} // namespace

// The record is first filled with values Initialize would not produce, such as a health of 0 and a
// maximum of 150, so the later checks show whether a field was reset or left alone. m_CanMove and
// m_CanFire need no such setup: they start false and Initialize turns them on.
TEST(DefaultPlayerState, FreshRecordThenInitializeResetsOnlyTheMatchFields)
{
    ADefaultPlayerState State;
    EXPECT_FALSE(State.PrimaryActorTick.bCanEverTick);
    EXPECT_TRUE(State.m_IsFirstSpawn);
    EXPECT_EQ(State.m_Health, 100.f);
    EXPECT_EQ(State.m_MaxHealth, 100.f);
    EXPECT_EQ(State.m_Oxygen, 100.f);
    EXPECT_EQ(State.m_TimerLastDodge, 10.f);
    EXPECT_EQ(State.m_MeshID, -1);
    EXPECT_EQ(State.m_LastShootingEnemyId, 0);
    EXPECT_FALSE(State.m_CanMove);
    EXPECT_FALSE(State.m_CanFire);
    EXPECT_EQ(State.m_MeshBounds, AABBData());

    // A spectator out of bounds, dead, mid-match, with a shooter and published ship data.
    State.m_IsSpectate = true;
    State.m_IsFirstSpawn = false;
    State.m_IsOutOfBound = true;
    State.m_TimeOnOutOfBound = 2.5f;
    State.m_LastShootingEnemyId = 4;
    State.m_LastShootingEnemyWeaponType = 2;
    State.m_Position = FVector(1.f, 2.f, 3.f);
    State.m_MeshBounds.m_BoxExtent = FVector(5.f, 5.f, 5.f);
    State.Score = 40.f;
    State.m_Health = 0.f;
    State.m_MaxHealth = 150.f;
    State.m_Oxygen = 0.f;
    State.m_MaxOxygen = 80.f;
    State.m_TimerNoOxygen = 3.f;
    State.m_HasShield = true;
    State.m_TimerLastDodge = 1.f;
    State.m_CountLocked = 2;
    State.m_CountCanDodge = 3;
    State.m_IsDead = true;
    State.m_TimerRespawn = 1.5f;
    State.m_Kill = 7;
    State.m_Death = 8;
    State.m_MeshID = 3;

    State.Initialize();

    EXPECT_TRUE(State.m_CanMove);
    EXPECT_TRUE(State.m_CanFire);
    EXPECT_EQ(State.m_Health, 100.f);
    EXPECT_EQ(State.m_MaxHealth, 100.f);
    EXPECT_EQ(State.m_Oxygen, 100.f);
    EXPECT_EQ(State.m_MaxOxygen, 100.f);
    EXPECT_EQ(State.m_TimerNoOxygen, 0.f);
    EXPECT_FALSE(State.m_HasShield);
    EXPECT_EQ(State.m_TimerLastDodge, 10.f);
    EXPECT_EQ(State.m_CountLocked, 0);
    EXPECT_EQ(State.m_CountCanDodge, 0);
    EXPECT_FALSE(State.m_IsDead);
    EXPECT_EQ(State.m_TimerRespawn, 0.f);
    EXPECT_EQ(State.m_Kill, 0);
    EXPECT_EQ(State.m_Death, 0);
    EXPECT_FALSE(State.m_IsOutOfBound);
    EXPECT_EQ(State.m_MeshID, -1);
    // Untouched.
    EXPECT_TRUE(State.m_IsSpectate);
    EXPECT_FALSE(State.m_IsFirstSpawn);
    // Initialize clears the out-of-bounds flag but keeps the time gathered with it, so code that
    // reads this time can't count on Initialize to zero it.
    EXPECT_EQ(State.m_TimeOnOutOfBound, 2.5f);
    EXPECT_EQ(State.m_LastShootingEnemyId, 4);
    EXPECT_EQ(State.m_LastShootingEnemyWeaponType, 2);
    EXPECT_EQ(State.m_Position, FVector(1.f, 2.f, 3.f));
    EXPECT_EQ(State.m_MeshBounds.m_BoxExtent, FVector(5.f, 5.f, 5.f));
    EXPECT_EQ(State.Score, 40.f);
}

TEST(DefaultPlayerState, SetPlayerNameAssignsAndAcceptsItsOwnName)
{
    ADefaultPlayerState State;
    // The first call goes through the base type, as code that knows only APlayerState would make
    // it. The name must still show up in the derived record.
    APlayerState& AsEngineRecord = State;
    AsEngineRecord.SetPlayerName("Zoe");
    EXPECT_EQ(State.PlayerName, FString("Zoe"));
    // The argument is the very string being assigned. If the setter takes it by reference, it must
    // not empty the target before reading the source.
    State.SetPlayerName(State.PlayerName);
    EXPECT_EQ(State.PlayerName, FString("Zoe"));
    // An empty name is stored as it is; no default takes its place.
    State.SetPlayerName(FString());
    EXPECT_EQ(State.PlayerName, FString());
}

TEST(MatchRecords, ReplicatedListsFollowTheBaseListInOrder)
{
    const TArray<FString> PlayerStateFields = {
        "m_Health",       "m_MaxHealth",      "m_Oxygen",      "m_MaxOxygen",     "m_TimerNoOxygen",
        "m_HasShield",    "m_TimerLastDodge", "m_CountLocked", "m_CountCanDodge", "m_Position",
        "m_MeshBounds",   "m_CanMove",        "m_CanFire",     "m_IsSpectate",    "m_IsDead",
        "m_TimerRespawn", "m_Kill",           "m_Death",       "m_IsOutOfBound",  "m_TimeOnOutOfBound",
        "m_MeshID"};
    // Array equality checks order as well as content, so a property added, dropped or moved in the
    // class needs the same change here.
    EXPECT_EQ(ReplicatedNames(ADefaultPlayerState(), BaseListLength<APlayerState>()), PlayerStateFields);

    EXPECT_EQ(ReplicatedNames(ADefaultGameState(), BaseListLength<AGameState>()),
              (TArray<FString>{"gameIsStarted", "gameIsTerminated", "time", "numberOfPlayerAlive"}));
    // Measured against AGameState, the list holds just RemainingTime: the four fields expected of
    // ADefaultGameState must not appear in it.
    EXPECT_EQ(ReplicatedNames(ADeathMatch_GameState(), BaseListLength<AGameState>()),
              TArray<FString>{"RemainingTime"});
}
