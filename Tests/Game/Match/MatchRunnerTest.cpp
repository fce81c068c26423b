// The match runner on a bare map: short matches of bots, read through the kill feed, the report and the
// trace.

#include "Game/Match/MatchRunner.h"
#include "Game/Match/MatchRecorder.h"
#include "Game/Match/MatchRunnerTestMap.h"
#include "Support/MatchFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace
{
// What one call of Play leaves behind, kept by value so a test can read it after the runner is
// gone. When the start is refused only Error is filled.
struct FRun
{
    std::string Error;
    TArray<FKillFeedEntry> Kills;
    TArray<int32> EndedMatches;
    // Stays as constructed unless the run reached Finish.
    FMatchReport Report;
    std::string Trace;
    std::vector<nlohmann::json> Lines;
};

// The seed given is only the default handed to SeedFromEnvironment, so failure messages print
// Settings.Seed and not the number written in the test.
FMatchSettings ShortMatch(uint32 Seed)
{
    FMatchSettings Settings;
    Settings.Map = MatchRunnerTestMap::Url;
    Settings.Seed = FMatchFixture::SeedFromEnvironment(Seed);
    Settings.Players = 3;
    Settings.GameMinutes = 1;
    return Settings;
}

// Plays the settings from start to finish and gathers the results. The callbacks hold Run by
// reference, and Run outlives the runner they are attached to.
FRun Play(const FMatchSettings& Settings)
{
    FRun Run;
    // Declared outside the inner block because the runner holds a pointer to it until it is
    // destroyed.
    std::ostringstream Trace;
    {
        FMatchRunner Runner(Settings);
        // The callbacks and the trace are attached before Start, so nothing raised while starting
        // is missed.
        Runner.OnKill = [&Run](const FKillFeedEntry& Entry) { Run.Kills.Add(Entry); };
        Runner.OnMatchEnded = [&Run](int32 Match, const FScoreboard&) { Run.EndedMatches.Add(Match); };
        Runner.SetTrace(&Trace);
        if (!Runner.Start(Run.Error))
        {
            return Run;
        }
        Runner.Run();
        Run.Report = Runner.Finish();
    }
    // Taken after the runner's destruction, so whatever it wrote until then is included.
    Run.Trace = Trace.str();
    std::istringstream Lines(Run.Trace);
    for (std::string Line; std::getline(Lines, Line);)
    {
        // An empty or malformed line makes parse throw, which fails the calling test.
        Run.Lines.push_back(nlohmann::json::parse(Line));
    }
    return Run;
}

// The event names a machine raised, in order, keeping only the given ones.
std::vector<std::string> EventsOn(const FRun& Run, const std::string& Machine,
                                  const std::set<std::string>& Names)
{
    std::vector<std::string> Found;
    for (const nlohmann::json& Line : Run.Lines)
    {
        // The kind must be tested first: summary lines have no machine and match_state lines no
        // name, and operator[] on a const json needs the key to exist.
        if (Line["kind"] == "event" && Line["machine"] == Machine && Names.count(Line["name"]))
        {
            Found.push_back(Line["name"]);
        }
    }
    return Found;
}

// Every kill and death of the kill feed agrees with the standing: kills 10 points each, deaths none.
void ExpectStandingsMatchTheFeed(const FScoreboard& Board, const TArray<FKillFeedEntry>& Kills)
{
    // Looking up an absent id yields 0, so a player the feed never names is expected to have no
    // kills and no deaths.
    std::map<int32, int32> KillsBy, DeathsOf;
    for (const FKillFeedEntry& Entry : Kills)
    {
        ++DeathsOf[Entry.VictimId];
        // A suicide costs a death but earns no kill. If 1 kills 2 and then 2 kills itself, the
        // board must show one kill and 10 points for 1, and two deaths for 2.
        if (!Entry.bSuicide)
        {
            ++KillsBy[Entry.KillerId];
        }
    }
    for (const FScoreboardRow& Row : Board.GetRows())
    {
        const FScoreboardEntry& Player = Row.Entry;
        EXPECT_EQ(Player.Kills, KillsBy[Player.PlayerId]) << Player.PlayerName.ToUtf8();
        EXPECT_EQ(Player.Deaths, DeathsOf[Player.PlayerId]) << Player.PlayerName.ToUtf8();
        EXPECT_EQ(Player.Score, 10.f * static_cast<float>(Player.Kills)) << Player.PlayerName.ToUtf8();
    }
    // A spectator may appear in the feed neither as victim nor as killer.
    for (const FScoreboardEntry& Spectator : Board.GetSpectators())
    {
        EXPECT_EQ(DeathsOf[Spectator.PlayerId], 0) << Spectator.PlayerName.ToUtf8();
        EXPECT_EQ(KillsBy[Spectator.PlayerId], 0) << Spectator.PlayerName.ToUtf8();
        EXPECT_EQ(Spectator.Score, 0.f) << Spectator.PlayerName.ToUtf8();
    }
}
} // namespace

TEST(MatchRunner, PlaysAMatchWithSpectatorsAndLatePlayersToItsReload)
{
    FMatchSettings Settings = ShortMatch(11);
    // Four players and one spectator make five participants: the host and four clients. The late
    // player is one of these five, not a sixth.
    Settings.Players = 4;
    Settings.Spectators = 1;
    Settings.LatePlayers = 1;
    const FRun Run = Play(Settings);
    // Stops here on a refused start, since the report would be empty and the checks below would
    // only add noise.
    ASSERT_EQ(Run.Error, "") << "seed " << Settings.Seed;
    const FMatchReport& Report = Run.Report;
    EXPECT_TRUE(Report.bCompleted);
    EXPECT_EQ(Report.MatchesPlayed, 1);
    EXPECT_EQ(Run.EndedMatches, TArray<int32>({1}));
    EXPECT_EQ(Report.Clients, 4);
    ASSERT_EQ(Report.Final.GetRows().Num(), 4);
    ASSERT_EQ(Report.Final.GetSpectators().Num(), 1);
    EXPECT_EQ(Report.Final.GetSpectators()[0].PlayerName.ToUtf8(), "Echo");
    EXPECT_GT(Run.Kills.Num(), 0) << "seed " << Settings.Seed;
    ExpectStandingsMatchTheFeed(Report.Final, Run.Kills);
    for (const FKillFeedEntry& Entry : Run.Kills)
    {
        EXPECT_GE(Entry.MatchSeconds, 0.0);
        // One game minute is 60 seconds, with a second of slack.
        EXPECT_LE(Entry.MatchSeconds, 61.0);
    }

    // What each player did agrees with the feed and the standing, and every shot the host relayed (a
    // laser's pair of projectiles among them) counts once for its shooter.
    ASSERT_EQ(Report.Results.Num(), 1);
    EXPECT_TRUE(Report.Results[0].bEnded);
    std::map<int32, int32> ShotsBy;
    for (const nlohmann::json& Line : Run.Lines)
    {
        // Only the host's lines count, so a call that a client's lines also show is not added
        // twice.
        if (Line["kind"] == "rpc" && Line["machine"] == "host" &&
            Line["name"] == "RPC_SpawnProjectileOnClients")
        {
            ++ShotsBy[Line["args"]["_OwnerId"].get<int32>()];
        }
    }
    int32 Shots = 0;
    for (const FScoreboardRow& Row : Report.Results[0].Board.GetRows())
    {
        const FPlayerMatchStats Did = Report.Results[0].Stats.Get(Row.Entry.PlayerId);
        // Starts with the deaths no weapon caused; the loop adds those by weapon. One death
        // outside the arena and two by weapons must give 3 on the board.
        int32 Kills = 0, Deaths = Did.DeathsLeftArena + Did.DeathsOutOfOxygen + Did.DeathsOther;
        for (int32 Weapon = 0; Weapon < FPlayerMatchStats::Weapons; ++Weapon)
        {
            Kills += Did.KillsByWeapon[Weapon];
            Deaths += Did.DeathsByWeapon[Weapon];
        }
        EXPECT_EQ(Kills, Row.Entry.Kills) << Row.Entry.PlayerName.ToUtf8();
        EXPECT_EQ(Deaths, Row.Entry.Deaths) << Row.Entry.PlayerName.ToUtf8();
        EXPECT_EQ(Did.GetShots(), ShotsBy[Row.Entry.PlayerId]) << Row.Entry.PlayerName.ToUtf8();
        Shots += Did.GetShots();
    }
    // With no shots at all the comparisons per player would hold as 0 == 0, so at least one is
    // required.
    EXPECT_GT(Shots, 0);

    // On every machine, the late one too: the start, the kill feed, the end, the reload, in that order.
    const std::set<std::string> Flow = {"EventGameStart", "EventKillMessage", "EventGameTerminate",
                                        "EventGameChangeLevel"};
    for (const char* Machine : {"host", "client1", "client2", "client3", "client4"})
    {
        std::vector<std::string> Seen = EventsOn(Run, Machine, Flow);
        // Unique merges only neighbouring repeats. Start, kill, kill, terminate, change level
        // shrinks to the four expected names, while a kill message after the terminate stays as a
        // fifth and fails.
        Seen.erase(std::unique(Seen.begin(), Seen.end()), Seen.end());
        const std::vector<std::string> Expected = {"EventGameStart", "EventKillMessage", "EventGameTerminate",
                                                   "EventGameChangeLevel"};
        EXPECT_EQ(Seen, Expected) << Machine;
    }

    // The trace ends with the summary of the standing the report gives.
    ASSERT_FALSE(Run.Lines.empty());
    const nlohmann::json& Summary = Run.Lines.back();
    ASSERT_EQ(Summary["kind"], "summary");
    EXPECT_EQ(Summary["frames"], Report.Frames);
    // The summary lists the spectator along with the four players.
    ASSERT_EQ(Summary["players"].size(), 5u);
    int32 SummaryKills = 0;
    for (const nlohmann::json& Player : Summary["players"])
    {
        SummaryKills += Player["m_Kill"].get<int32>();
        // The flag must be true for the spectator and false for everyone else.
        EXPECT_EQ(Player["m_IsSpectate"], Player["PlayerName"] == "Echo");
    }
    EXPECT_EQ(SummaryKills, Report.Final.GetTotalKills());

    // Pawns spawn on the host at its starts; the first ones at numbered starts.
    int32 Spawns = 0;
    for (const nlohmann::json& Line : Run.Lines)
    {
        if (Line["kind"] == "spawn")
        {
            EXPECT_EQ(Line["machine"], "host");
            EXPECT_TRUE(Line["player"].is_number());
            // Searching backwards from position 0 can match only at the very beginning, so this
            // tests a prefix: PS_07 gives 0, while a start named Respawn_07 gives npos.
            EXPECT_EQ(Line["start"].get<std::string>().rfind("PS_", 0), 0u) << Line.dump();
            ++Spawns;
        }
        if (Line["kind"] == "rpc")
        {
            // Calls made every frame are kept out of the trace.
            EXPECT_FALSE(
                FMatchRecorder::IsPerFrameCall(FName(FString::FromUtf8(Line["name"].get<std::string>()))));
        }
    }
    // Four players and one spectator give five lines. Kills did happen, so a death must not add a
    // spawn line.
    EXPECT_EQ(Spawns, 5);
}

TEST(MatchRunner, TheSameSeedWritesTheSameTrace)
{
    FMatchSettings Settings = ShortMatch(5);
    Settings.MaxFrags = 4;
    const FRun First = Play(Settings);
    const FRun Second = Play(Settings);
    // Two empty traces would also be equal.
    ASSERT_FALSE(First.Trace.empty());
    // Compared inside EXPECT_TRUE so that a failure prints the seed and not two whole traces.
    EXPECT_TRUE(First.Trace == Second.Trace) << "seed " << Settings.Seed;
    // A neighbouring seed must change the trace; otherwise the equality above could hold for a
    // runner that ignores the seed.
    Settings.Seed += 1;
    EXPECT_FALSE(First.Trace == Play(Settings).Trace);
}

TEST(MatchRunner, PlaysMatchesInARowThroughTheRestarts)
{
    FMatchSettings Settings = ShortMatch(3);
    Settings.Matches = 2;
    Settings.MaxFrags = 3;
    const FRun Run = Play(Settings);
    EXPECT_TRUE(Run.Report.bCompleted);
    EXPECT_EQ(Run.Report.MatchesPlayed, 2);
    ASSERT_EQ(Run.Report.Scoreboards.Num(), 2);
    EXPECT_EQ(Run.EndedMatches, TArray<int32>({1, 2}));
    std::vector<std::string> HostStates;
    for (const nlohmann::json& Line : Run.Lines)
    {
        // Clients record match states too, so the host's are picked out.
        if (Line["kind"] == "match_state" && Line["machine"] == "host")
        {
            HostStates.push_back(Line["state"]);
        }
    }
    const std::vector<std::string> Once = {"EnteringMap", "WaitingToStart", "InProgress", "WaitingPostMatch",
                                           "LeavingMap"};
    std::vector<std::string> Expected;
    for (int32 Match = 0; Match < 2; ++Match)
    {
        Expected.insert(Expected.end(), Once.begin(), Once.end());
    }
    // After the second match the host enters the map once more and waits there when the run stops,
    // which makes 2 * 5 + 2 = 12 states.
    Expected.insert(Expected.end(), {"EnteringMap", "WaitingToStart"});
    EXPECT_EQ(HostStates, Expected);
    // Each match's standing stands on its own: the restart resets every player.
    for (const FScoreboard& Board : Run.Report.Scoreboards)
    {
        int32 Best = 0;
        for (const FScoreboardRow& Row : Board.GetRows())
        {
            Best = std::max(Best, Row.Entry.Kills);
        }
        // Equal to MaxFrags, so in both matches somebody has to reach the frag limit before the
        // minute runs out.
        EXPECT_EQ(Best, 3);
    }
}

// The progress shows the match under way with its own kills: none in a warm-up, and in the pause after
// a match still that match (not the next one with the last one's kills).
TEST(MatchRunner, ProgressShowsEachMatchWithItsOwnKills)
{
    // Steps the runner by hand instead of through Play, because the progress has to be read
    // between frames.
    FMatchSettings Settings = ShortMatch(3);
    Settings.Matches = 2;
    Settings.MaxFrags = 3;
    FMatchRunner Runner(Settings);
    int32 Ended = 0;
    std::map<int32, int32> KillsIn;
    // Ended + 1 is the number of the match under way. A suicide adds 0, as the progress counts
    // kills only.
    Runner.OnKill = [&](const FKillFeedEntry& Entry) { KillsIn[Ended + 1] += Entry.bSuicide ? 0 : 1; };
    Runner.OnMatchEnded = [&](int32, const FScoreboard&) { ++Ended; };
    std::string Error;
    ASSERT_TRUE(Runner.Start(Error)) << Error;
    // Many frames repeat the same match and state; the set keeps each pair once.
    std::set<std::pair<int32, std::string>> Seen;
    while (Runner.StepFrame())
    {
        const FMatchProgress Progress = Runner.GetProgress();
        Seen.insert({Progress.Match, Progress.State});
        // Leaving the map still belongs to the match that ended.
        if (Progress.State == "InProgress" || Progress.State == "WaitingPostMatch" ||
            Progress.State == "LeavingMap")
        {
            // During match 1 Ended is 0, so InProgress expects 0 + 1. Once it is over Ended is 1,
            // and the states after it expect 1 and not 2.
            ASSERT_EQ(Progress.Match, Progress.State == "InProgress" ? Ended + 1 : Ended) << Progress.State;
            ASSERT_EQ(Progress.Kills, KillsIn[Progress.Match]) << "match " << Progress.Match;
        }
        else
        {
            ASSERT_EQ(Progress.Kills, 0) << Progress.State << " of match " << Progress.Match;
        }
    }
    Runner.Finish();
    // Shows that the checks in the loop really met these states in both matches. LeavingMap is
    // checked when a frame shows it but not demanded.
    for (const int32 Match : {1, 2})
    {
        for (const char* State : {"WaitingToStart", "InProgress", "WaitingPostMatch"})
        {
            EXPECT_TRUE(Seen.count({Match, State})) << State << " of match " << Match;
        }
    }
}

TEST(MatchRunner, PlaysACorrectMatchOnABadNetwork)
{
    // Three players are the host and two clients, hence client1 and client2 below.
    FMatchSettings Settings = ShortMatch(21);
    Settings.LossPercent = 20.0;
    Settings.JitterMs = 30.0;
    const FRun Run = Play(Settings);
    EXPECT_TRUE(Run.Report.bCompleted) << "seed " << Settings.Seed;
    ExpectStandingsMatchTheFeed(Run.Report.Final, Run.Kills);
    // Every client heard every kill the host announced.
    for (const char* Machine : {"client1", "client2"})
    {
        // Equal counts mean that no kill message was lost for good and none was raised twice.
        EXPECT_EQ(EventsOn(Run, Machine, {"EventKillMessage"}).size(), static_cast<size_t>(Run.Kills.Num()))
            << Machine;
    }
}

TEST(MatchRunner, RefusesSettingsItCannotPlay)
{
    FMatchSettings Bad = ShortMatch(1);
    Bad.Players = 0;
    EXPECT_FALSE(Play(Bad).Error.empty());
    // Zero and 2000 ms lie on either side of the range. NaN compares false with everything, so a
    // plain test for too small or too large would let it pass.
    for (const double FrameSeconds : {0.0, 2.0, std::numeric_limits<double>::quiet_NaN()})
    {
        FMatchSettings BadFrame = ShortMatch(1);
        BadFrame.FrameSeconds = FrameSeconds;
        EXPECT_EQ(Play(BadFrame).Error, "a frame must last 1 to 1000 ms") << FrameSeconds;
    }
    FMatchSettings Unknown = ShortMatch(1);
    Unknown.Map = "/Game/Maps/Nowhere";
    const FRun Run = Play(Unknown);
    // The message has to name the map that was asked for.
    EXPECT_NE(Run.Error.find("/Game/Maps/Nowhere"), std::string::npos) << Run.Error;
}

TEST(MatchRunner, PlaysTheSameArenaMatchWhateverTheThreads)
{
    // The real arena: its generators, pods, projectiles and HUDs on every client, stepped side by side.
    FMatchSettings Settings;
    // Built without ShortMatch, so Map keeps its default instead of the bare test map.
    Settings.Seed = FMatchFixture::SeedFromEnvironment(3);
    Settings.Players = 6;
    Settings.Spectators = 1;
    Settings.LatePlayers = 1;
    Settings.GameMinutes = 1;
    // The run on one thread is the reference for the others.
    Settings.Threads = 1;
    const FRun OneByOne = Play(Settings);
    ASSERT_TRUE(OneByOne.Error.empty()) << OneByOne.Error;
    ASSERT_TRUE(OneByOne.Report.bCompleted);
    // Without a kill the feed comparison below would prove nothing.
    ASSERT_FALSE(OneByOne.Kills.IsEmpty());
    for (const int32 Threads : {2, 4})
    {
        Settings.Threads = Threads;
        const FRun SideBySide = Play(Settings);
        // The whole trace must match, so the number of threads may change neither the content nor
        // the order of its lines.
        EXPECT_TRUE(SideBySide.Trace == OneByOne.Trace) << Threads << " threads, seed " << Settings.Seed;
        EXPECT_TRUE(SideBySide.Kills == OneByOne.Kills) << Threads << " threads";
        EXPECT_EQ(SideBySide.Report.Final.ToText(), OneByOne.Report.Final.ToText()) << Threads << " threads";
    }
}
