// Long bot matches on a bad network, in a label of their own (soak), outside the default run: sixteen
// players, 20 % loss, 100 ms latency with 30 ms of jitter, three matches in a row through the restarts,
// for five seeds. Read from the match trace: every match ends and the next begins, every projectile is
// destroyed exactly once on every machine, every kill reaches every machine; and the heap in use at the
// end of a match does not grow from match to match.

#include "Game/Match/MatchRunner.h"
#include "Support/MatchFixture.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <map>
#include <set>

namespace
{
using nlohmann::json;

constexpr int32 Matches = 3;

// What the trace says, per machine and per world the machine was in (counted from 1 by its
// "WaitingToStart" states, so the same number names the same match on every machine).
struct FSoakFacts
{
    std::map<std::pair<std::string, int32>, std::set<int32>> Spawned;
    std::map<std::pair<std::string, int32>, std::map<int32, int32>> Destroyed;
    std::map<std::pair<std::string, int32>, int32> Kills;
    std::map<std::string, std::vector<std::string>> States;
};

FSoakFacts ReadFacts(const std::string& Path)
{
    FSoakFacts Facts;
    std::map<std::string, int32> World;
    std::ifstream File(Path);
    for (std::string Line; std::getline(File, Line);)
    {
        // Most lines are of no interest here: only these are parsed.
        const bool bState = Line.find("\"match_state\"") != std::string::npos;
        const bool bProjectile = Line.find("ProjectileOnClients") != std::string::npos;
        const bool bKill = Line.find("\"EventKillMessage\"") != std::string::npos;
        if (!bState && !bProjectile && !bKill)
        {
            continue;
        }
        const json Entry = json::parse(Line, nullptr, false);
        if (Entry.is_discarded())
        {
            ADD_FAILURE() << "unreadable trace line";
            continue;
        }
        const std::string Machine = Entry.value("machine", "");
        if (bState)
        {
            const std::string State = Entry.value("state", "");
            Facts.States[Machine].push_back(State);
            World[Machine] += State == "WaitingToStart" ? 1 : 0;
            continue;
        }
        const std::pair<std::string, int32> Key(Machine, World[Machine]);
        if (bKill)
        {
            ++Facts.Kills[Key];
            continue;
        }
        const int32 Id = Entry["args"].value("_ProjectileId", -1);
        if (Entry.value("name", "") == "RPC_SpawnProjectileOnClients")
        {
            Facts.Spawned[Key].insert(Id);
        }
        else if (Entry.value("name", "") == "RPC_DestroyProjectileOnClients")
        {
            ++Facts.Destroyed[Key][Id];
        }
    }
    return Facts;
}

size_t HeapInUse()
{
    const struct mallinfo2 Info = mallinfo2();
    return Info.uordblks + Info.hblkhd;
}

class MatchSoak : public testing::TestWithParam<uint32>
{
};
} // namespace

TEST_P(MatchSoak, SixteenPlayersThreeMatchesOnABadNetwork)
{
    FMatchSettings Settings;
    Settings.Players = 16;
    Settings.LossPercent = 20.0;
    Settings.LatencyMs = 100.0;
    Settings.JitterMs = 30.0;
    Settings.Matches = Matches;
    Settings.Seed = FMatchFixture::SeedFromEnvironment(GetParam());
    SCOPED_TRACE(testing::Message() << "seed " << Settings.Seed);

    FTemporaryDirectory Folder;
    const std::string TracePath = Folder.File("soak.jsonl");
    std::vector<size_t> HeapAtMatchEnd;
    FMatchReport Report;
    {
        std::ofstream Trace(TracePath);
        FMatchRunner Runner(Settings);
        Runner.OnMatchEnded = [&](int32, const FScoreboard&) { HeapAtMatchEnd.push_back(HeapInUse()); };
        Runner.SetTrace(&Trace);
        std::string Error;
        ASSERT_TRUE(Runner.Start(Error)) << Error;
        Runner.Run();
        Report = Runner.Finish();
    }
    ASSERT_TRUE(Report.bCompleted);
    EXPECT_EQ(Report.MatchesPlayed, Matches);

    const FSoakFacts Facts = ReadFacts(TracePath);
    ASSERT_EQ(Facts.States.size(), 16u);
    for (const auto& [Machine, States] : Facts.States)
    {
        // Each match ends, and the next one's world begins (the run stops once the host has reloaded after
        // the last match: a client may still be on its way there).
        EXPECT_EQ(std::count(States.begin(), States.end(), "WaitingPostMatch"), Matches) << Machine;
        const auto Worlds = std::count(States.begin(), States.end(), "WaitingToStart");
        if (Machine == "host")
        {
            EXPECT_EQ(Worlds, Matches + 1);
        }
        else
        {
            EXPECT_GE(Worlds, Matches) << Machine;
            EXPECT_LE(Worlds, Matches + 1) << Machine;
        }
    }
    for (int32 Match = 1; Match <= Matches; ++Match)
    {
        SCOPED_TRACE(testing::Message() << "match " << Match);
        const std::pair<std::string, int32> HostKey("host", Match);
        ASSERT_TRUE(Facts.Destroyed.contains(HostKey));
        const std::map<int32, int32>& HostDestroyed = Facts.Destroyed.at(HostKey);
        const int32 HostKills = Facts.Kills.contains(HostKey) ? Facts.Kills.at(HostKey) : 0;
        EXPECT_GT(HostKills, 0);
        for (const auto& [Machine, States] : Facts.States)
        {
            const std::pair<std::string, int32> Key(Machine, Match);
            EXPECT_EQ(Facts.Kills.contains(Key) ? Facts.Kills.at(Key) : 0, HostKills) << Machine;
            const auto Destroyed = Facts.Destroyed.find(Key);
            ASSERT_NE(Destroyed, Facts.Destroyed.end()) << Machine;
            // The same projectiles, each destroyed once, on every machine.
            std::set<int32> Ids;
            for (const auto& [Id, Times] : Destroyed->second)
            {
                EXPECT_EQ(Times, 1) << Machine << " projectile " << Id;
                Ids.insert(Id);
            }
            std::set<int32> HostIds;
            for (const auto& [Id, Times] : HostDestroyed)
            {
                HostIds.insert(Id);
            }
            EXPECT_EQ(Ids, HostIds) << Machine;
            // Every shot spawned here was destroyed, but those still flying when the map was left.
            int32 Undestroyed = 0;
            for (const int32 Id : Facts.Spawned.at(Key))
            {
                Undestroyed += Ids.contains(Id) ? 0 : 1;
            }
            EXPECT_LE(Undestroyed, 32) << Machine;
        }
    }

    ASSERT_EQ(HeapAtMatchEnd.size(), static_cast<size_t>(Matches));
    std::cout << "seed " << Settings.Seed << ": heap in use at the end of each match:";
    for (const size_t Bytes : HeapAtMatchEnd)
    {
        std::cout << " " << Bytes / 1024 << " kB";
    }
    std::cout << "\n";
    // Later matches end with the heap where the first one left it, give or take a tenth.
    for (size_t Match = 1; Match < HeapAtMatchEnd.size(); ++Match)
    {
        EXPECT_LE(HeapAtMatchEnd[Match], HeapAtMatchEnd[0] + HeapAtMatchEnd[0] / 10)
            << "heap after match " << Match + 1 << ": " << HeapAtMatchEnd[Match]
            << " bytes, after match 1: " << HeapAtMatchEnd[0];
    }
}

INSTANTIATE_TEST_SUITE_P(FiveSeeds, MatchSoak, testing::Values(1u, 2u, 3u, 4u, 5u));
