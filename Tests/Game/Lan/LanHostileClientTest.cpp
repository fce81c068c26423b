// A host session on UDP with an honest player and a hostile one that speaks the protocol by hand: the
// hostile one's server calls for the honest player's ship, its malformed messages and strangers'
// datagrams change nothing and crash nothing, and the honest player plays on.

#include "Framework/GameMode.h"
#include "Framework/PlayerStart.h"
#include "Framework/PlayerState.h"
#include "Game/Lan/LanHostSession.h"
#include "Game/Lan/LanJoinSession.h"
#include "Net/NetMessages.h"
#include "Net/RemoteCallLog.h"
#include "Runtime/MapRegistry.h"
#include "Ships/PlayerControllerNetwork.h"
#include "Support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>

#include <cmath>

namespace
{
using FClock = std::chrono::steady_clock;

// The deathmatch's smallest map: its 16 first starts on a ring, and a few further starts for respawns.
void BuildLanHostileMap(UWorld& World)
{
    for (int32 Index = 0; Index < 20; ++Index)
    {
        const float Angle = 2.f * PI * static_cast<float>(Index) / 20.f;
        FActorSpawnParameters Parameters;
        Parameters.Name = FName(FString::Printf("PlayerStart_%i", Index + 1));
        auto* Start = World.SpawnActor<APlayerStart>(
            APlayerStart::StaticClass(), FVector(3000.f * std::cos(Angle), 3000.f * std::sin(Angle), 0.f),
            FRotator(), Parameters);
        Start->PlayerStartTag =
            FName(Index < 16 ? FString::Printf("PS_%02i", Index + 1) : FString("Respawn"));
    }
}
KAZ_REGISTER_MAP("/Test/Maps/LanHostile", BuildLanHostileMap, "ADeathMatch_GameMode")

template <typename... T> TArray<uint8> Bytes(const T&... Values)
{
    FNetWriter Writer;
    (Writer.Write(Values), ...);
    return Writer.TakeBytes();
}

// One message of the first world (epoch 0) holding one item.
TArray<uint8> Message(ENetItem Kind, const TArray<uint8>& Item)
{
    FNetWriter Writer;
    Writer.Write(static_cast<uint8>(0));
    Writer.Write(static_cast<uint8>(0));
    NetMessages::AppendItem(Writer, Kind, Item);
    return Writer.TakeBytes();
}

TArray<uint8> Call(FNetObjectId Target, const FRemoteFunction& Function, const TArray<uint8>& Arguments)
{
    TArray<uint8> Item = Bytes(Target, Function.GetId());
    Item.insert(Item.end(), Arguments.begin(), Arguments.end());
    return Message(ENetItem::Call, Item);
}

void SendDatagram(uint16 Port, const TArray<uint8>& Datagram)
{
    const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(Socket, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_port = htons(Port);
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(Socket, Datagram.data(), Datagram.size(), 0, reinterpret_cast<const sockaddr*>(&Address),
           sizeof(Address));
    close(Socket);
}

// The host and the honest player step together; the hostile peer is pumped by hand between frames.
struct FLanHostileRig
{
    FLanHostSession Host;
    std::unique_ptr<FLanJoinSession> Honest;
    std::unique_ptr<FEnetEndpoint> Hostile;
    TArray<FTransportEvent> HostileEvents;

    static FLanHostSettings HostSettings()
    {
        FLanHostSettings Settings;
        Settings.Map = "/Test/Maps/LanHostile";
        Settings.Port = 0;
        Settings.bAdvertise = false;
        Settings.MaxPlayers = 4;
        return Settings;
    }

    FLanHostileRig() : Host(HostSettings()) {}

    void Step()
    {
        Host.StepFrame();
        if (Honest)
        {
            Honest->StepFrame();
        }
        if (Hostile)
        {
            Hostile->Poll(0.0, HostileEvents);
            Hostile->Flush(0.0);
        }
    }
    bool StepUntil(const std::function<bool()>& Done, double Seconds = 10.0)
    {
        const auto Deadline = FClock::now() + std::chrono::duration<double>(Seconds);
        while (FClock::now() < Deadline)
        {
            Step();
            if (Done())
            {
                return true;
            }
        }
        return false;
    }
    void StepFor(double Seconds)
    {
        StepUntil([] { return false; }, Seconds);
    }
    void SendHostile(const TArray<uint8>& Bytes, EMessageChannel Channel = EMessageChannel::Reliable)
    {
        Hostile->Send(1, Channel, Bytes);
    }

    FMachine& HostMachine() const { return Host.GetMachine()->GetMachine(); }
    // The host's copy of the ship of the player named Name.
    APlayerControllerNetwork* HostShipOf(const FString& Name) const
    {
        for (const std::unique_ptr<AActor>& Actor : HostMachine().GetWorld()->GetActorList())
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
    TArray<FRemoteCallRecord> HostRecords(FName Function) const
    {
        FMachineScope Scope(HostMachine().GetContext());
        return FRemoteCallLog::GetRecords(Function);
    }
};
} // namespace

TEST(LanHostileClient, CallsForAnotherPlayersShipAndMalformedMessagesChangeNothing)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    FLanHostileRig Rig;
    std::string Error;
    ASSERT_TRUE(Rig.Host.Start(Error)) << Error;

    FLanJoinSettings Join;
    Join.Address = "127.0.0.1";
    Join.Port = Rig.Host.GetPort();
    Join.PlayerName = "Honest";
    Rig.Honest = std::make_unique<FLanJoinSession>(Join);
    ASSERT_TRUE(Rig.Honest->Start(Error)) << Error;
    Rig.Hostile = FEnetEndpoint::Connect("127.0.0.1", Rig.Host.GetPort());
    ASSERT_NE(Rig.Hostile, nullptr);
    ASSERT_TRUE(Rig.StepUntil([&] { return Rig.Hostile->IsConnected(1); }));
    Rig.SendHostile(Message(ENetItem::Hello, Bytes(FString("?Vavad_Name=Hostile"))));
    Rig.SendHostile(Message(ENetItem::Join, Bytes(FString("?Vavad_Name=Hostile"))));
    ASSERT_TRUE(
        Rig.StepUntil([&] { return Rig.Host.GetPlayerCount() == 3 && Rig.HostShipOf("Honest"); }, 20.0))
        << "players " << Rig.Host.GetPlayerCount();

    FNetDriver& Driver = *Rig.Host.GetMachine()->GetGame().GetNetDriver();
    const FNetObjectId HonestShip = Driver.GetNetId(Rig.HostShipOf("Honest"));
    ASSERT_FALSE(HonestShip.IsNone());
    const FNetDropCounters Before = Driver.GetDropCounters();

    // Moving and firing the honest player's ship, on both channels; a place no honest ship reaches.
    const FVector Elsewhere(90000.f, -90000.f, 90000.f);
    constexpr int32 MarkedTarget = 4242;
    constexpr int32 Calls = 10;
    for (int32 Index = 0; Index < Calls; ++Index)
    {
        Rig.SendHostile(Call(HonestShip, APlayerControllerNetwork::RPC_NotifyMovement_Function(),
                             Bytes(Elsewhere, FRotator(), 1.f)));
        Rig.SendHostile(Call(HonestShip, APlayerControllerNetwork::RPC_NotifyMovement_Function(),
                             Bytes(Elsewhere, FRotator(), 1.f)),
                        EMessageChannel::Unreliable);
        Rig.SendHostile(Call(HonestShip, APlayerControllerNetwork::RPC_NotifyFire_Function(),
                             Bytes(Elsewhere, FRotator(), 0, MarkedTarget, 0)));
        Rig.Step();
    }
    // Messages of every length from 0 to 64 bytes of noise, and strangers' datagrams at the port.
    std::mt19937 Noise(7);
    for (int32 Length = 0; Length <= 64; ++Length)
    {
        TArray<uint8> Garbage(static_cast<size_t>(Length));
        for (uint8& Byte : Garbage)
        {
            Byte = static_cast<uint8>(Noise());
        }
        Rig.SendHostile(Garbage, Length % 2 ? EMessageChannel::Reliable : EMessageChannel::Unreliable);
        SendDatagram(Rig.Host.GetPort(), Garbage);
        if (Length % 8 == 0)
        {
            Rig.Step();
        }
    }
    Rig.StepFor(1.0);

    for (const FRemoteCallRecord& Record : Rig.HostRecords("RPC_NotifyMovement"))
    {
        EXPECT_NE(Record.Args.Get<FVector>("position"), Elsewhere) << "a stranger moved the ship";
    }
    for (const FRemoteCallRecord& Record : Rig.HostRecords("RPC_NotifyFire"))
    {
        EXPECT_NE(Record.Args.Get<int32>("targetId"), MarkedTarget) << "a stranger fired the ship";
    }
    ASSERT_NE(Rig.HostShipOf("Honest"), nullptr);
    EXPECT_NE(Rig.HostShipOf("Honest")->GetActorLocation(), Elsewhere);
    // Each call was turned away for its owner (the unreliable ones may be lost on the way).
    const FNetDropCounters& After = Driver.GetDropCounters();
    EXPECT_GE(After.Get(ENetDrop::NotOwner), Before.Get(ENetDrop::NotOwner) + 2 * Calls);
    EXPECT_GT(After.Total(), After.Get(ENetDrop::NotOwner)) << "the noise was read as good messages";

    // The honest player still plays: it is joined, and its ship still answers to it.
    EXPECT_TRUE(Rig.Honest->IsJoined());
    EXPECT_EQ(Rig.Honest->GetOutcome(), ELanJoinOutcome::None);
    EXPECT_EQ(Rig.Host.GetPlayerCount(), 3);
    const int32 Moves = Rig.HostRecords("RPC_NotifyMovement").Num();
    Rig.StepFor(0.5);
    EXPECT_GT(Rig.HostRecords("RPC_NotifyMovement").Num(), Moves);

    Rig.Honest.reset();
    Rig.Hostile.reset();
    Rig.Host.Stop();
}
