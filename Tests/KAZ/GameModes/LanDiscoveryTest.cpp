// The match and the LAN session finder: every login refreshes the advertised players count, and a
// machine that builds a deathmatch game state stops searching for matches. Real beacons on the
// loopback of a private network namespace.

#include "DeathMatchTestMap.h"
#include "Session_Finder/Session_Manager.h"
#include "Support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
// The players count of the one listed match once it reads Expected, polling the server list for up to
// a few beacon intervals; the last count seen otherwise.
int32 WaitForPlayersCount(int32 Expected)
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    int32 Seen = -1;
    while (std::chrono::steady_clock::now() < Deadline)
    {
        const TArray<Server_Info> Servers = USession_Manager::Get_Servers();
        if (Servers.Num() == 1)
        {
            Seen = Servers[0].Players_count;
            if (Seen == Expected)
            {
                return Seen;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Seen;
}
} // namespace

class DeathMatchDiscovery_Beacon_Group : public testing::Test
{
protected:
    void SetUp() override
    {
        KAZ_REQUIRE_PRIVATE_NETWORK();
        USession_Manager::Deinitialize_Session_Manager();
        USession_Manager::Initialize_Session_Manager();
    }
    void TearDown() override
    {
        USession_Manager::Deinitialize_Session_Manager();
        USession_Manager::Initialize_Session_Manager();
    }
};

TEST_F(DeathMatchDiscovery_Beacon_Group, LoginsRefreshTheCountAndJoiningAMatchStopsTheSearch)
{
    ASSERT_TRUE(USession_Manager::Start_Advertiser("Arena", 0, 16));
    FDeathMatchMatch Match;
    // Listening from now on: the host and the two clients are in.
    ASSERT_TRUE(USession_Manager::Start_Auditor());
    EXPECT_EQ(WaitForPlayersCount(3), 3);

    // The late joiner's machine builds its copy of the game state, which ends the search; the list keeps
    // what it had.
    Match.Fixture().AddClient("?Vavad_Name=Late");
    ASSERT_TRUE(Match.Fixture().StepUntilJoined());
    EXPECT_FALSE(USession_Manager::Stop_Auditor());
    ASSERT_EQ(USession_Manager::Get_Servers_Count(), 1);
    EXPECT_EQ(USession_Manager::Get_Servers()[0].Players_count, 3);

    ASSERT_TRUE(USession_Manager::Start_Auditor());
    EXPECT_EQ(WaitForPlayersCount(4), 4);
}
