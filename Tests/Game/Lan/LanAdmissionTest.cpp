// Guests joining a LAN host over UDP at the same moment: whoever is still loading the map holds a place,
// so the host never takes more players than it announced.

#include "Game/Lan/LanHostSession.h"
#include "Game/Lan/LanJoinSession.h"
#include "Game/Match/MatchRunnerTestMap.h"
#include "Support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

TEST(LanAdmission, GuestsJoiningTogetherNeverPassTheMostPlayers)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    // Two players at most: the host's own and one guest.
    for (const int32 Guests : {2, 3})
    {
        SCOPED_TRACE(Guests);
        FLanHostSettings Settings;
        Settings.Map = MatchRunnerTestMap::Url;
        Settings.Port = 0;
        Settings.bAdvertise = false;
        Settings.MaxPlayers = 2;
        FLanHostSession Host(Settings);
        std::string Error;
        ASSERT_TRUE(Host.Start(Error)) << Error;

        std::vector<std::unique_ptr<FLanJoinSession>> Joiners;
        for (int32 Guest = 0; Guest < Guests; ++Guest)
        {
            FLanJoinSettings Join;
            Join.Address = "127.0.0.1";
            Join.Port = Host.GetPort();
            Join.PlayerName = FString::Printf("Guest%i", Guest);
            Join.Seed = static_cast<uint32>(Guest + 1);
            Joiners.push_back(std::make_unique<FLanJoinSession>(Join));
            ASSERT_TRUE(Joiners.back()->Start(Error)) << Error;
        }
        const auto Settled = [&]
        {
            for (const auto& Joiner : Joiners)
            {
                if (!Joiner->IsJoined() && Joiner->GetOutcome() != ELanJoinOutcome::Refused)
                {
                    return false;
                }
            }
            return true;
        };
        const auto Step = [&]
        {
            Host.StepFrame();
            for (const auto& Joiner : Joiners)
            {
                Joiner->StepFrame();
            }
        };
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Settled() && std::chrono::steady_clock::now() < Deadline)
        {
            Step();
        }
        ASSERT_TRUE(Settled());
        // A little longer: a second login would show by now.
        for (int32 Frame = 0; Frame < 30; ++Frame)
        {
            Step();
        }

        int32 Joined = 0;
        for (const auto& Joiner : Joiners)
        {
            if (Joiner->IsJoined())
            {
                ++Joined;
            }
            else
            {
                EXPECT_EQ(Joiner->GetOutcomeText(), FString("Match is full !"));
            }
        }
        EXPECT_EQ(Joined, 1);
        EXPECT_EQ(Host.GetPlayerCount(), 2);
        Joiners.clear();
        Host.Stop();
    }
}
