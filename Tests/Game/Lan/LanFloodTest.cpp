// A guest over UDP that sends 500 shots of its own ship every frame, beside two honest guests: the host
// takes no more of its calls a frame than its budget, cuts it off, and the honest guests play on while the
// host's heap stays within a bound.

#include "Framework/PlayerState.h"
#include "Game/Lan/LanHostSession.h"
#include "Game/Lan/LanJoinSession.h"
#include "Game/Match/MatchRunnerTestMap.h"
#include "Net/NetMessages.h"
#include "Ships/PlayerControllerNetwork.h"
#include "Support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using FClock = std::chrono::steady_clock;

size_t HeapInUse()
{
    const struct mallinfo2 Info = mallinfo2();
    return Info.uordblks + Info.hblkhd;
}

template <typename... T> TArray<uint8> Bytes(const T&... Values)
{
    FNetWriter Writer;
    (Writer.Write(Values), ...);
    return Writer.TakeBytes();
}

// One message of the first world holding these items.
TArray<uint8> Message(ENetItem Kind, const TArray<uint8>& Item, int32 Copies = 1)
{
    FNetWriter Writer;
    Writer.Write(static_cast<uint8>(0));
    Writer.Write(static_cast<uint8>(0));
    for (int32 Copy = 0; Copy < Copies; ++Copy)
    {
        NetMessages::AppendItem(Writer, Kind, Item);
    }
    return Writer.TakeBytes();
}

APlayerControllerNetwork* ShipOf(FLanHostSession& Host, const FString& Name)
{
    for (const std::unique_ptr<AActor>& Actor : Host.GetMachine()->GetMachine().GetWorld()->GetActorList())
    {
        auto* Ship = Cast<APlayerControllerNetwork>(Actor.get());
        if (Ship && !Ship->IsPendingKill() && Ship->GetPlayerState() &&
            Ship->GetPlayerState()->PlayerName == Name)
        {
            return Ship;
        }
    }
    return nullptr;
}
} // namespace

TEST(LanFlood, AGuestFiringFiveHundredShotsAFrameIsCutOffWhileHonestGuestsPlayOn)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    FLanHostSettings Settings;
    Settings.Map = MatchRunnerTestMap::Url;
    Settings.Port = 0;
    Settings.bAdvertise = false;
    Settings.MaxPlayers = 4;
    FLanHostSession Host(Settings);
    std::string Error;
    ASSERT_TRUE(Host.Start(Error)) << Error;

    std::vector<std::unique_ptr<FLanJoinSession>> Honest;
    for (int32 Guest = 0; Guest < 2; ++Guest)
    {
        FLanJoinSettings Join;
        Join.Address = "127.0.0.1";
        Join.Port = Host.GetPort();
        Join.PlayerName = FString::Printf("Honest%i", Guest);
        Join.Seed = static_cast<uint32>(Guest + 1);
        Honest.push_back(std::make_unique<FLanJoinSession>(Join));
        ASSERT_TRUE(Honest.back()->Start(Error)) << Error;
    }
    std::unique_ptr<FEnetEndpoint> Flooder = FEnetEndpoint::Connect("127.0.0.1", Host.GetPort());
    ASSERT_NE(Flooder, nullptr);
    TArray<FTransportEvent> FlooderEvents;
    const auto Step = [&]
    {
        Host.StepFrame();
        for (const auto& Guest : Honest)
        {
            Guest->StepFrame();
        }
        FlooderEvents.clear();
        Flooder->Poll(0.0, FlooderEvents);
        Flooder->Flush(0.0);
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
    ASSERT_TRUE(StepUntil([&] { return Flooder->IsConnected(1); }, 5.0));
    Flooder->Send(1, EMessageChannel::Reliable,
                  Message(ENetItem::Hello, Bytes(FString("?Vavad_Name=Flooder"))));
    Flooder->Send(1, EMessageChannel::Reliable,
                  Message(ENetItem::Join, Bytes(FString("?Vavad_Name=Flooder"))));
    // The match has begun once every ship is out.
    ASSERT_TRUE(StepUntil(
        [&] { return ShipOf(Host, "Flooder") && ShipOf(Host, "Honest0") && ShipOf(Host, "Honest1"); }, 20.0));

    FNetDriver& Driver = *Host.GetMachine()->GetGame().GetNetDriver();
    APlayerControllerNetwork* Ship = ShipOf(Host, "Flooder");
    const TArray<uint8> Shot =
        Bytes(Driver.GetNetId(Ship), APlayerControllerNetwork::RPC_NotifyFire_Function().GetId(), FVector(),
              FRotator(), 2, -1, Ship->GetPlayerState()->PlayerId);
    const TArray<uint8> Volley = Message(ENetItem::Call, Shot, 500);
    const size_t HeapBefore = HeapInUse();
    size_t HeapMost = HeapBefore;
    const auto Flooding = FClock::now();
    ASSERT_TRUE(StepUntil(
        [&]
        {
            if (Flooder->IsConnected(1))
            {
                Flooder->Send(1, EMessageChannel::Reliable, Volley);
            }
            HeapMost = std::max(HeapMost, HeapInUse());
            return !Flooder->IsConnected(1);
        },
        15.0))
        << "the flooder is still connected";
    EXPECT_LT(FClock::now() - Flooding, std::chrono::seconds(10));
    EXPECT_GT(Driver.GetDropCounters().Get(ENetDrop::OverCallBudget), 0u);

    // The honest guests play on: still in, and still moving their ships on the host.
    const FVector Before = ShipOf(Host, "Honest0")->GetActorLocation();
    StepUntil([] { return false; }, 3.0);
    for (const auto& Guest : Honest)
    {
        EXPECT_TRUE(Guest->IsJoined());
        EXPECT_EQ(Guest->GetOutcome(), ELanJoinOutcome::None) << Guest->GetOutcomeText();
    }
    EXPECT_EQ(Host.GetPlayerCount(), 3);
    ASSERT_NE(ShipOf(Host, "Honest0"), nullptr);
    EXPECT_NE(ShipOf(Host, "Honest0")->GetActorLocation(), Before);
    EXPECT_LT(HeapMost, HeapBefore + 64 * 1024 * 1024)
        << "grew by " << (HeapMost - HeapBefore) / 1024 << " kB";

    Honest.clear();
    Flooder.reset();
    Host.Stop();
}

TEST(LanFlood, AGuestThatStopsReadingIsClosedOnceWhatWaitsForItPassesTheBound)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    FLanHostSettings Settings;
    Settings.Map = MatchRunnerTestMap::Url;
    Settings.Port = 0;
    Settings.bAdvertise = false;
    Settings.MaxPlayers = 4;
    FLanHostSession Host(Settings);
    std::string Error;
    ASSERT_TRUE(Host.Start(Error)) << Error;
    FNetDriver& Driver = *Host.GetMachine()->GetGame().GetNetDriver();
    // Low enough that the match's own traffic passes it within the seconds the transport's timeout
    // would take to give up on a peer that stopped reading.
    constexpr size_t Bound = 8 * 1024;
    Driver.SetMaxQueuedBytes(Bound);

    FLanJoinSettings Join;
    Join.Address = "127.0.0.1";
    Join.Port = Host.GetPort();
    Join.PlayerName = "Reader";
    FLanJoinSession Reader(Join);
    ASSERT_TRUE(Reader.Start(Error)) << Error;
    std::unique_ptr<FEnetEndpoint> Stalled = FEnetEndpoint::Connect("127.0.0.1", Host.GetPort());
    ASSERT_NE(Stalled, nullptr);
    TArray<FTransportEvent> Events;
    bool bReading = true;
    const auto StepUntil = [&](const std::function<bool()>& Done, double Seconds)
    {
        const auto Deadline = FClock::now() + std::chrono::duration<double>(Seconds);
        while (!Done() && FClock::now() < Deadline)
        {
            Host.StepFrame();
            Reader.StepFrame();
            if (bReading)
            {
                Events.clear();
                Stalled->Poll(0.0, Events);
                Stalled->Flush(0.0);
            }
        }
        return Done();
    };
    ASSERT_TRUE(StepUntil([&] { return Stalled->IsConnected(1); }, 5.0));
    Stalled->Send(1, EMessageChannel::Reliable,
                  Message(ENetItem::Hello, Bytes(FString("?Vavad_Name=Stalled"))));
    Stalled->Send(1, EMessageChannel::Reliable,
                  Message(ENetItem::Join, Bytes(FString("?Vavad_Name=Stalled"))));
    ASSERT_TRUE(StepUntil([&] { return Host.GetPlayerCount() == 3 && Reader.IsJoined(); }, 20.0));

    // It stops reading (and so acknowledging): what the host sends it piles up.
    bReading = false;
    const auto Stopped = FClock::now();
    ASSERT_TRUE(StepUntil([&] { return Host.GetPlayerCount() == 2; }, 12.0))
        << "the stalled guest is still in";
    EXPECT_LT(FClock::now() - Stopped, std::chrono::seconds(8)) << "closed by the timeout, not by the bound";
    ASSERT_EQ(Driver.GetConnections().Num(), 1);
    EXPECT_LE(Driver.GetEndpoint().GetQueuedBytes(Driver.GetConnections()[0]->GetId()), Bound);
    EXPECT_TRUE(Reader.IsJoined());
    EXPECT_EQ(Reader.GetOutcome(), ELanJoinOutcome::None);

    Stalled.reset();
    Host.Stop();
}
