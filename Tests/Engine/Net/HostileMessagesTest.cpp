// Messages no honest peer sends: each is dropped and counted under its reason, and changes nothing.

#include "Net/NetMessages.h"
#include "NetTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
struct FItem
{
    ENetItem Kind;
    TArray<uint8> Bytes;
};

TArray<uint8> Message(const TArray<FItem>& Items, uint16 Epoch = 0)
{
    FNetWriter Writer;
    Writer.Write(static_cast<uint8>(Epoch & 0xFF));
    Writer.Write(static_cast<uint8>(Epoch >> 8));
    for (const FItem& Item : Items)
    {
        NetMessages::AppendItem(Writer, Item.Kind, Item.Bytes);
    }
    return Writer.TakeBytes();
}

// The fold writes the values from left to right, and each argument's type fixes its width: a plain
// 1 goes out as a four-byte int32, uint8{1} as one byte. Changing the type of a literal in a case
// therefore changes the message it builds.
template <typename... T> TArray<uint8> Bytes(const T&... Values)
{
    FNetWriter Writer;
    (Writer.Write(Values), ...);
    return Writer.TakeBytes();
}

// A peer that speaks the protocol by hand, on its own endpoint.
struct FRawPeer
{
    explicit FRawPeer(std::unique_ptr<INetEndpoint> InEndpoint) : Endpoint(std::move(InEndpoint)) {}

    std::unique_ptr<INetEndpoint> Endpoint;
    TArray<FTransportEvent> Received;

    // An endpoint refuses messages until its connection has opened, so a test has to pump some
    // frames before the first call. Each peer here has a single link, which makes the first listed
    // connection the right one.
    void Send(const TArray<uint8>& Bytes, EMessageChannel Channel = EMessageChannel::Reliable)
    {
        const FConnectionId Connection =
            Endpoint->GetConnections().IsEmpty() ? 1 : Endpoint->GetConnections()[0];
        Endpoint->Send(Connection, Channel, Bytes);
    }
    void Pump(double Now)
    {
        Endpoint->Poll(Now, Received);
        Endpoint->Flush(Now);
    }
};

struct FHostileCase
{
    const char* Name;
    std::function<TArray<uint8>()> Build;
    ENetDrop Reason;
};
} // namespace

// Raw logs in by hand beside the rig's own client, then sends one bad message per case. It stays
// connected throughout: a drop must cost the message, not the connection.
TEST(HostileMessages, ServerDropsWhatNoHonestClientSends)
{
    FNetTestRig Rig(31, {"?Name=one"});
    Rig.StepUntilJoined();
    FRawPeer Raw{Rig.Network.Connect("raw", "host")};
    const auto Step = [&](int32 Frames)
    {
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            Rig.Step();
            Raw.Pump(Rig.Runtime.GetElapsedSeconds());
        }
    };
    Step(5);
    Raw.Send(Message({{ENetItem::Hello, Bytes(FString("?Name=raw"))}}));
    Raw.Send(Message({{ENetItem::Join, Bytes(FString("?Name=raw"))}}));
    Step(10);
    ASSERT_EQ(Rig.Logins.Num(), 2);

    FNetDriver& Host = Rig.HostDriver();
    ANetTestPawn* OnePawn = nullptr;
    ANetTestPawn* RawPawn = nullptr;
    // The player name holds the login text as it was sent, which tells the two pawns apart.
    for (ANetTestPawn* Pawn : FNetTestRig::FindAll<ANetTestPawn>(Rig.Host()))
    {
        OnePawn = Pawn->PlayerState->PlayerName == "?Name=one" ? Pawn : OnePawn;
        RawPawn = Pawn->PlayerState->PlayerName == "?Name=raw" ? Pawn : RawPawn;
    }
    ASSERT_TRUE(OnePawn && RawPawn);
    const FNetObjectId One = Host.GetNetId(OnePawn);
    const FNetObjectId Own = Host.GetNetId(RawPawn);
    const uint32 Fire = ANetTestPawn::RPC_Fire_Function().GetId();
    const auto Call = [](FNetObjectId Id, uint32 Function, TArray<uint8> Args)
    {
        TArray<uint8> Item = Bytes(Id, Function);
        Item.insert(Item.end(), Args.begin(), Args.end());
        return Message({{ENetItem::Call, Item}});
    };

    // The rest of a message is kept well formed where it can be, so that the named reason is what
    // drops it. RPC_Fire takes eight bytes of arguments, an int32 and an object id: two bytes are
    // too few, twelve too many. RPC_ToOwner belongs to another class than the pawn it is aimed at,
    // yet WrongDirection is expected, so direction has to be judged before class.
    const FHostileCase Cases[] = {
        {"another player's pawn", [&] { return Call(One, Fire, Bytes(1, FNetObjectId())); },
         ENetDrop::NotOwner},
        {"unknown actor", [&] { return Call(FNetObjectId(9999), Fire, Bytes(1, FNetObjectId())); },
         ENetDrop::UnknownActor},
        {"unknown call", [&] { return Call(Own, 12345, Bytes(1, FNetObjectId())); },
         ENetDrop::UnknownFunction},
        {"call of another class",
         [&] { return Call(Own, ANetTestController::RPC_ServerSay_Function().GetId(), Bytes(1)); },
         ENetDrop::UnknownFunction},
        {"call meant for a client",
         [&]
         { return Call(Own, ANetTestController::RPC_ToOwner_Function().GetId(), Bytes(1, FString("x"))); },
         ENetDrop::WrongDirection},
        {"arguments cut short", [&] { return Call(Own, Fire, Bytes(uint8{1}, uint8{0})); },
         ENetDrop::MalformedMessage},
        {"arguments too long", [&] { return Call(Own, Fire, Bytes(1, FNetObjectId(), 7)); },
         ENetDrop::MalformedMessage},
        {"item longer than the message",
         [&]
         {
             TArray<uint8> Bad = Message({{ENetItem::Call, Bytes(Own, Fire, 1, FNetObjectId())}});
             // The payload is sixteen bytes, four values of four, and this byte held 16. The item
             // now claims 200, far more than the message has left.
             Bad[3] = 200;
             return Bad;
         },
         ENetDrop::MalformedMessage},
        {"unknown item",
         [&] {
             return Message({{static_cast<ENetItem>(200), Bytes(1)}});
         },
         ENetDrop::UnknownItem},
        {"actor sent to the server",
         [&] {
             return Message({{ENetItem::Destroy, Bytes(Own)}});
         },
         ENetDrop::WrongDirection},
        {"second join",
         [&] {
             return Message({{ENetItem::Join, Bytes(FString("?Name=again"))}});
         },
         ENetDrop::OutOfSequence},
        {"old world",
         [&] {
             // Epoch 7 is the sole fault: calls like this one run under epoch 0.
             return Message({{ENetItem::Call, Bytes(Own, Fire, 1, FNetObjectId())}}, 7);
         },
         ENetDrop::StaleWorld},
        {"empty message", [&] { return TArray<uint8>(); }, ENetDrop::MalformedMessage},
        {"oversized string",
         [&] {
             // The reader takes these four bytes as the string's length, 2147483647 units with
             // nothing behind it, and has to refuse it on the length.
             return Message({{ENetItem::Join, Bytes(0x7FFFFFFF)}});
         },
         ENetDrop::MalformedMessage},
    };
    for (const FHostileCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FNetDropCounters Before = Host.GetDropCounters();
        Raw.Send(Case.Build());
        Step(3);
        EXPECT_EQ(Host.GetDropCounters().Get(Case.Reason), Before.Get(Case.Reason) + 1);
        // Before is a snapshot taken for each case, so earlier drops do not matter. One more under
        // the reason and one more in total rule out a second count elsewhere for the same message.
        EXPECT_EQ(Host.GetDropCounters().Total(), Before.Total() + 1);
        EXPECT_EQ(FNetTestRig::Records(Rig.Host(), "RPC_Fire").Num(), 0);
    }
    EXPECT_EQ(Rig.Logins.Num(), 2);

    // The connection still works: a call on its own pawn runs.
    Raw.Send(Call(Own, Fire, Bytes(3, FNetObjectId())));
    Step(3);
    ASSERT_EQ(FNetTestRig::Records(Rig.Host(), "RPC_Fire").Num(), 1);
    EXPECT_EQ(FNetTestRig::Records(Rig.Host(), "RPC_Fire")[0].Object.Get(), RawPawn);
}

TEST(HostileMessages, ClientDropsWhatNoHonestServerSends)
{
    FRuntime Runtime;
    FInProcessNetwork Network(41);
    FRawPeer Raw{Network.Listen("evil")};
    FMachine& Machine = Runtime.AddMachine("victim", NM_Client);
    std::unique_ptr<FNetDriver> Driver =
        FNetDriver::CreateClient(Network.Connect("victim", "evil"), "?Name=v");
    UWorld& World = Machine.BuildWorld({}, false);
    {
        FMachineScope Scope(Machine.GetContext());
        Driver->SetWorld(&World);
        World.BeginPlay();
    }
    Machine.Hooks.DeliverMessages = [&](FMachine&) { Driver->ReceiveMessages(Runtime.GetElapsedSeconds()); };
    Machine.Hooks.Flush = [&](FMachine&) { Driver->Flush(Runtime.GetElapsedSeconds()); };
    const auto Step = [&](int32 Frames)
    {
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            Raw.Pump(Runtime.GetElapsedSeconds());
            Runtime.StepFrame();
        }
    };
    Step(3);
    const auto Spawn = [](FNetObjectId Id, const char* Class, bool bStartup, FVector Location, uint8 Role)
    { return Bytes(Id, FString(Class), bStartup, FName("Thing"), Location, FRotator(), Role); };
    Raw.Send(Message({{ENetItem::Welcome, Bytes(FString("/Game/Maps/Test"), uint16{0})}}));
    Step(3);
    Raw.Send(Message(
        {{ENetItem::Joined, {}},
         {ENetItem::Spawn, Spawn(FNetObjectId(1), "ANetTestThing", false, FVector(), ROLE_SimulatedProxy)},
         {ENetItem::Properties, Bytes(FNetObjectId(1), true, uint16{1}, uint16{0}, 5)},
         // An actor that replicates no property at all: a property item for it can only be malformed.
         {ENetItem::Spawn, Spawn(FNetObjectId(9), "AActor", false, FVector(), ROLE_SimulatedProxy)}}));
    Step(3);
    ASSERT_TRUE(Driver->IsJoined());
    TArray<ANetTestThing*> Things;
    {
        FMachineScope Scope(Machine.GetContext());
        for (const std::unique_ptr<AActor>& Actor : World.GetActorList())
        {
            if (ANetTestThing* Thing = Cast<ANetTestThing>(Actor.get()))
            {
                Things.Add(Thing);
            }
        }
    }
    ASSERT_EQ(Things.Num(), 1);
    ANetTestThing* Thing = Things[0];
    ASSERT_EQ(Thing->IntValue, 5);
    const int32 ActorCount = World.GetNumActors();
    const float NaN = std::nanf("");

    const FHostileCase Cases[] = {
        {"unknown class",
         [&] {
             return Message({{ENetItem::Spawn, Spawn(FNetObjectId(2), "ANoSuchClass", false, FVector(), 1)}});
         },
         ENetDrop::UnknownClass},
        {"not an actor class",
         [&] {
             return Message({{ENetItem::Spawn, Spawn(FNetObjectId(2), "UWorld", false, FVector(), 1)}});
         },
         ENetDrop::UnknownClass},
        {"id in use",
         [&] {
             return Message(
                 {{ENetItem::Spawn, Spawn(FNetObjectId(1), "ANetTestThing", false, FVector(), 1)}});
         },
         ENetDrop::DuplicateActor},
        {"map actor not in the map",
         [&] {
             return Message({{ENetItem::Spawn, Spawn(FNetObjectId(2), "ANetTestThing", true, FVector(), 1)}});
         },
         ENetDrop::UnknownStartupActor},
        {"place not a number",
         [&]
         {
             return Message(
                 {{ENetItem::Spawn, Spawn(FNetObjectId(2), "ANetTestThing", false, FVector(NaN, 0, 0), 1)}});
         },
         ENetDrop::MalformedMessage},
        {"authority role",
         [&]
         {
             return Message({{ENetItem::Spawn,
                              Spawn(FNetObjectId(2), "ANetTestThing", false, FVector(), ROLE_Authority)}});
         },
         ENetDrop::MalformedMessage},
        {"movement not a number",
         [&]
         {
             return Message(
                 {{ENetItem::Properties, Bytes(FNetObjectId(1), false, uint16{1}, MovementPropertyIndex,
                                               FVector(0, NaN, 0), FRotator())}});
         },
         ENetDrop::MalformedMessage},
        {"movement turned by infinity",
         [&]
         {
             return Message({{ENetItem::Properties,
                              Bytes(FNetObjectId(1), false, uint16{1}, MovementPropertyIndex, FVector(),
                                    FRotator(0, std::numeric_limits<float>::infinity(), 0))}});
         },
         ENetDrop::MalformedMessage},
        {"property index past the list",
         [&] {
             return Message(
                 {{ENetItem::Properties, Bytes(FNetObjectId(1), false, uint16{1}, uint16{99}, 1)}});
         },
         ENetDrop::UnknownProperty},
        {"second property cut short",
         [&]
         {
             return Message({{ENetItem::Properties,
                              Bytes(FNetObjectId(1), false, uint16{2}, uint16{0}, 77, uint16{4}, uint8{1})}});
         },
         ENetDrop::MalformedMessage},
        {"property index cut off, for an actor with no properties",
         [&] {
             return Message({{ENetItem::Properties, Bytes(FNetObjectId(9), false, uint16{1})}});
         },
         ENetDrop::MalformedMessage},
        {"property index cut short",
         [&] {
             return Message({{ENetItem::Properties, Bytes(FNetObjectId(1), false, uint16{1}, uint8{0})}});
         },
         ENetDrop::MalformedMessage},
        {"properties of an unknown actor",
         [&] {
             return Message(
                 {{ENetItem::Properties, Bytes(FNetObjectId(50), false, uint16{1}, uint16{0}, 1)}});
         },
         ENetDrop::UnknownActor},
        {"bad boolean",
         [&] {
             return Message(
                 {{ENetItem::Properties, Bytes(FNetObjectId(1), false, uint16{1}, uint16{3}, uint8{2})}});
         },
         ENetDrop::MalformedMessage},
        {"call meant for the server",
         [&]
         {
             return Message(
                 {{ENetItem::Call,
                   Bytes(FNetObjectId(1), ANetTestPawn::RPC_Fire_Function().GetId(), 1, FNetObjectId())}});
         },
         ENetDrop::WrongDirection},
        {"destroy an unknown actor",
         [&] {
             return Message({{ENetItem::Destroy, Bytes(FNetObjectId(77))}});
         },
         ENetDrop::UnknownActor},
        {"old world",
         [&] {
             return Message({{ENetItem::Destroy, Bytes(FNetObjectId(1))}}, 3);
         },
         ENetDrop::StaleWorld},
        {"login sent to a client",
         [&] {
             return Message({{ENetItem::Hello, Bytes(FString("x"))}});
         },
         ENetDrop::WrongDirection},
        {"second welcome",
         [&] {
             return Message({{ENetItem::Welcome, Bytes(FString("/Game/Maps/Other"), uint16{0})}});
         },
         ENetDrop::OutOfSequence},
    };
    for (const FHostileCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FNetDropCounters Before = Driver->GetDropCounters();
        Raw.Send(Case.Build());
        Step(3);
        EXPECT_EQ(Driver->GetDropCounters().Get(Case.Reason), Before.Get(Case.Reason) + 1);
        EXPECT_EQ(Driver->GetDropCounters().Total(), Before.Total() + 1);
        EXPECT_EQ(World.GetNumActors(), ActorCount);
        EXPECT_EQ(Thing->IntValue, 5);
        EXPECT_FALSE(Thing->BoolValue);
        EXPECT_EQ(Thing->GetActorLocation(), FVector());
        EXPECT_EQ(Thing->GetActorRotation(), FRotator());
    }
    Machine.Hooks = {};
    FMachineScope Scope(Machine.GetContext());
    Driver.reset();
}
