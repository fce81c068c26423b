// Connections that hold a host's every slot without ever finishing their login: some never say hello,
// some ask to join and never load the map. Each is closed once its login has taken the timeout, and an
// honest player then joins.

#include "Game/Lan/LanHostSession.h"
#include "Game/Lan/LanJoinSession.h"
#include "Game/Match/MatchRunnerTestMap.h"
#include "Net/NetProtocol.h"
#include "Support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using FClock = std::chrono::steady_clock;

// A message of the first world holding one Hello, written by hand: epoch, kind, length, options.
TArray<uint8> HelloMessage(const FString& Options)
{
    FNetWriter Body;
    Body.Write(Options);
    const TArray<uint8> Bytes = Body.TakeBytes();
    TArray<uint8> Message(4 + Bytes.size());
    Message[2] = static_cast<uint8>(ENetItem::Hello);
    Message[3] = static_cast<uint8>(Bytes.size());
    std::copy(Bytes.begin(), Bytes.end(), Message.begin() + 4);
    return Message;
}
} // namespace

TEST(LanLoginTimeout, LoginsThatNeverFinishAreClosedAndAnHonestPlayerThenJoins)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    FLanHostSettings Settings;
    Settings.Map = MatchRunnerTestMap::Url;
    Settings.Port = 0;
    Settings.bAdvertise = false;
    Settings.MaxPlayers = 5;
    FLanHostSession Host(Settings);
    std::string Error;
    ASSERT_TRUE(Host.Start(Error)) << Error;
    FNetDriver& HostDriver = *Host.GetMachine()->GetGame().GetNetDriver();

    // Every slot the host's transport has (the players' and a few more for those it refuses); as many
    // ask to join as the match has places for guests.
    constexpr int32 Slots = 5 + 8;
    constexpr int32 Greeting = 4;
    std::vector<std::unique_ptr<FEnetEndpoint>> Silent;
    TArray<FTransportEvent> Ignored;
    const auto Step = [&]
    {
        Host.StepFrame();
        for (const auto& Peer : Silent)
        {
            Ignored.clear();
            Peer->Poll(0.0, Ignored);
            Peer->Flush(0.0);
        }
    };
    const auto StepUntil = [&](const std::function<bool()>& Done, double Seconds)
    {
        const auto Deadline = FClock::now() + std::chrono::duration<double>(Seconds);
        while (!Done() && FClock::now() < Deadline)
        {
            Step();
        }
        return Done();
    };
    for (int32 Index = 0; Index < Slots; ++Index)
    {
        Silent.push_back(FEnetEndpoint::Connect("127.0.0.1", Host.GetPort()));
        ASSERT_NE(Silent.back(), nullptr);
    }
    ASSERT_TRUE(StepUntil([&] { return HostDriver.GetConnections().Num() == Slots; }, 5.0));
    // A few ask to join: the host names its map to them, and they never load it.
    for (int32 Index = 0; Index < Greeting; ++Index)
    {
        Silent[static_cast<size_t>(Index)]->Send(1, EMessageChannel::Reliable,
                                                 HelloMessage(FString::Printf("?Vavad_Name=Idle%i", Index)));
    }
    const auto Opened = FClock::now();

    // Held while their time runs (their transport keeps answering), closed once it is over.
    StepUntil([] { return false; }, 5.0);
    EXPECT_EQ(HostDriver.GetConnections().Num(), Slots);
    ASSERT_TRUE(StepUntil([&] { return HostDriver.GetConnections().IsEmpty(); }, 12.0))
        << HostDriver.GetConnections().Num() << " connections still open";
    EXPECT_GE(FClock::now() - Opened, std::chrono::seconds(9));

    FLanJoinSettings Join;
    Join.Address = "127.0.0.1";
    Join.Port = Host.GetPort();
    Join.PlayerName = "Honest";
    FLanJoinSession Honest(Join);
    ASSERT_TRUE(Honest.Start(Error)) << Error;
    const auto Deadline = FClock::now() + std::chrono::seconds(8);
    while (!Honest.IsJoined() && Honest.GetOutcome() == ELanJoinOutcome::None && FClock::now() < Deadline)
    {
        Step();
        Honest.StepFrame();
    }
    EXPECT_TRUE(Honest.IsJoined()) << Honest.GetOutcomeText();
    EXPECT_EQ(Host.GetPlayerCount(), 2);
    EXPECT_EQ(HostDriver.GetConnections().Num(), 1);
    Silent.clear();
    Host.Stop();
}
