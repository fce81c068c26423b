// The kill feed on every machine of a match (its stamps, and the causes of deaths nobody shot): the host,
// guests whose links lag behind it, and a guest that joins halfway through.

#include "Game/Match/MatchRecorder.h"
#include "Support/MatchFixture.h"

#include "Content/Bots/BotSettings.h"
#include "Content/Maps/ArenaMap.h"
#include "Framework/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// One machine's kill feed, as its recorder reports it.
struct FWatchedFeed
{
    std::unique_ptr<FMatchRecorder> Recorder;
    TArray<FKillFeedEntry> Kills;
};

void WatchFeed(FGameInstance& Instance, int32 BotIndex, uint32 Seed, bool bHost, FWatchedFeed& Feed)
{
    EnableBotPilot(Instance.GetMachine().GetContext(), BotIndex, Seed);
    Feed.Recorder = std::make_unique<FMatchRecorder>(nullptr);
    Feed.Recorder->OnKill = [&Feed](const FKillFeedEntry& Entry) { Feed.Kills.Add(Entry); };
    Feed.Recorder->Watch(Instance.GetMachine(), bHost, true);
}

std::string Describe(const TArray<FKillFeedEntry>& Kills)
{
    std::string Text;
    for (const FKillFeedEntry& Entry : Kills)
    {
        Text += FormatKillFeedLine(Entry) + "\n";
    }
    return Text;
}
} // namespace

TEST(MatchClock, EveryMachineStampsEachKillAsTheHostDoesALateJoinerIncluded)
{
    FNetConditions Lagging;
    Lagging.LatencySeconds = 0.4;
    Lagging.JitterSeconds = 0.1;
    Lagging.LossRate = 0.02;
    FMatchFixture Match({.Seed = FMatchFixture::SeedFromEnvironment(6),
                         .MapUrl = FString(FArenaMap::Name) + "?Vavad_Game_Time=1?Vavad_Name=Alpha",
                         .ClientOptions = {"?Vavad_Name=Bravo", "?Vavad_Name=Charlie"},
                         .Conditions = Lagging});
    const uint32 Seed = Match.GetSeed();
    std::vector<FWatchedFeed> Feeds(4);
    WatchFeed(Match.Host(), 0, Seed, true, Feeds[0]);
    for (int32 Index = 0; Index < Match.NumClients(); ++Index)
    {
        WatchFeed(Match.Client(Index), Index + 1, Seed, false, Feeds[static_cast<size_t>(Index) + 1]);
    }
    const auto HostState = [&]
    { return Match.On(Match.Host(), [&] { return Match.Host().GetGameState()->GetMatchState(); }); };

    Match.RunForSeconds(25.0);
    ASSERT_EQ(HostState(), MatchState::InProgress) << "seed " << Seed;
    FGameInstance& Late = Match.AddClient("?Vavad_Name=Delta");
    WatchFeed(Late, 3, Seed, false, Feeds[3]);
    for (int32 Second = 0; Second < 60 && HostState() == MatchState::InProgress; ++Second)
    {
        Match.RunForSeconds(1.0);
    }
    ASSERT_EQ(HostState(), MatchState::WaitingPostMatch) << "seed " << Seed;
    // Whatever is still on its way to the guests.
    Match.RunForSeconds(3.0);

    const TArray<FKillFeedEntry>& HostKills = Feeds[0].Kills;
    ASSERT_GT(HostKills.Num(), 3) << "seed " << Seed;
    EXPECT_GT(HostKills.Last().MatchSeconds, 25.0) << Describe(HostKills);
    // Deaths nobody shot are among them, so the guests' telling of their cause is compared too.
    EXPECT_TRUE(std::any_of(HostKills.begin(), HostKills.end(),
                            [](const FKillFeedEntry& Entry)
                            { return Entry.SuicideCause != ESuicideCause::Unknown; }))
        << Describe(HostKills);
    for (size_t Index = 1; Index < Feeds.size(); ++Index)
    {
        const TArray<FKillFeedEntry>& Kills = Feeds[Index].Kills;
        SCOPED_TRACE("machine " + std::to_string(Index) + ", seed " + std::to_string(Seed));
        ASSERT_FALSE(Kills.IsEmpty());
        ASSERT_LE(Kills.Num(), HostKills.Num());
        // The kills it was told, from its first on, are the host's last ones, stamp for stamp.
        const TArray<FKillFeedEntry> HostTail(HostKills.end() - Kills.Num(), HostKills.end());
        EXPECT_EQ(Describe(Kills), Describe(HostTail));
        EXPECT_TRUE(Kills == HostTail);
    }
    // The late guest saw only what happened after it came in.
    EXPECT_GE(Feeds[3].Kills[0].MatchSeconds, 24.0) << Describe(Feeds[3].Kills);
}
