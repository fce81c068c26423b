#include "Net/EnetEndpoint.h"
#include "Net/NetRandom.h"
#include "Net/NetReader.h"
#include "Net/NetWriter.h"
#include "Support/PrivateNetwork.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <numeric>
#include <set>
#include <thread>

namespace
{
using EType = ETransportEventType;
using FClock = std::chrono::steady_clock;

struct FMachine
{
    std::unique_ptr<FEnetEndpoint> Endpoint;
    // Grows over all pumps until a test clears it, so counts are totals since the machine was
    // made.
    TArray<FTransportEvent> Events;

    int32 Count(EType Type) const
    {
        return static_cast<int32>(std::count_if(Events.begin(), Events.end(),
                                                [Type](const FTransportEvent& Event)
                                                { return Event.Type == Type; }));
    }
    // Returns the newest event of the type, or null if there is none. The pointer leads into
    // Events, so it must not be kept across another pump.
    const FTransportEvent* Last(EType Type) const
    {
        for (auto Event = Events.rbegin(); Event != Events.rend(); ++Event)
        {
            if (Event->Type == Type)
            {
                return &*Event;
            }
        }
        return nullptr;
    }
};

// Polls and flushes the machines until Done holds or the deadline passes; real sockets need real time.
bool PumpUntil(std::initializer_list<FMachine*> Machines, const std::function<bool()>& Done,
               double Seconds = 5.0)
{
    // A steady clock keeps the deadline right when the system time is changed.
    const auto Deadline = FClock::now() + std::chrono::duration<double>(Seconds);
    while (FClock::now() < Deadline)
    {
        for (FMachine* Machine : Machines)
        {
            Machine->Endpoint->Poll(0.0, Machine->Events);
            Machine->Endpoint->Flush(0.0);
        }
        // Tested after every machine had its turn, so one round runs before the first test. A
        // condition that is always false turns the call into a pump of fixed length.
        if (Done())
        {
            return true;
        }
        // Gives the datagrams time to arrive and keeps the loop from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TArray<uint8> Numbered(int32 Number)
{
    FNetWriter Writer;
    Writer.Write(Number);
    return Writer.TakeBytes();
}

// Reads back what Numbered wrote. The end check turns a payload of the wrong length into -1, so it
// cannot pass for one of the counted numbers from 0 up.
int32 NumberOf(const FTransportEvent& Event)
{
    FNetReader Reader(Event.Bytes);
    const int32 Number = Reader.Read<int32>();
    return Reader.CheckAtEnd() ? Number : -1;
}

// Port 0 lets the system pick a free port, which callers read with GetLocalPort, so runs do not
// collide. A fatal assertion needs a function returning void, hence the plain expectation here and
// the ASSERT_NE in the callers.
FMachine MakeServer(const FEnetSettings& Settings = {})
{
    FString Error;
    FMachine Server{FEnetEndpoint::Listen(0, Settings, &Error), {}};
    EXPECT_NE(Server.Endpoint, nullptr) << Error;
    return Server;
}

// Returns while the connection is still opening. Both ends must be pumped until the Connected
// event before a send is accepted.
FMachine MakeClient(uint16 Port, const FEnetSettings& Settings = {})
{
    FString Error;
    FMachine Client{FEnetEndpoint::Connect("127.0.0.1", Port, Settings, &Error), {}};
    EXPECT_NE(Client.Endpoint, nullptr) << Error;
    return Client;
}
} // namespace

TEST(EnetTransportTest, ConnectExchangeOnBothChannelsAndClose)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    FMachine Server = MakeServer();
    ASSERT_NE(Server.Endpoint, nullptr);
    const uint16 Port = Server.Endpoint->GetLocalPort();
    FMachine First = MakeClient(Port);
    FMachine Second = MakeClient(Port);
    ASSERT_TRUE(First.Endpoint && Second.Endpoint);
    // On a client, 1 is the identifier of its connection to the server.
    EXPECT_FALSE(First.Endpoint->Send(1, EMessageChannel::Reliable, Numbered(0))) << "sent before it opened";
    ASSERT_TRUE(PumpUntil({&Server, &First, &Second},
                          [&]
                          {
                              return Server.Count(EType::Connected) == 2 &&
                                     First.Count(EType::Connected) == 1 &&
                                     Second.Count(EType::Connected) == 1;
                          }));
    const TArray<FConnectionId> Connections = Server.Endpoint->GetConnections();
    ASSERT_EQ(Connections.size(), 2u);
    EXPECT_TRUE(Server.Endpoint->GetRemoteAddress(Connections[0]).StartsWith("127.0.0.1:"));
    EXPECT_EQ(First.Endpoint->GetRemoteAddress(1), FString::Printf("127.0.0.1:%i", static_cast<int32>(Port)));

    // Both channels both ways, a message big enough to be cut in fragments, and the largest allowed.
    constexpr int32 Count = 200;
    // Queues everything before the next pump, so ordering is tested on a full backlog. The server
    // answers only the first connection, which is why only First is later expected to hold
    // messages.
    for (int32 Number = 0; Number < Count; ++Number)
    {
        for (FMachine* Client : {&First, &Second})
        {
            ASSERT_TRUE(Client->Endpoint->Send(1, EMessageChannel::Reliable, Numbered(Number)));
            ASSERT_TRUE(Client->Endpoint->Send(1, EMessageChannel::Unreliable, Numbered(Number)));
        }
        ASSERT_TRUE(Server.Endpoint->Send(Connections[0], EMessageChannel::Reliable, Numbered(Number)));
    }
    TArray<uint8> Big(100000);
    for (size_t Index = 0; Index < Big.size(); ++Index)
    {
        // The pattern wraps at 256, index 37 giving 259 - 256 = 3, and changes from byte to byte,
        // so swapped or lost pieces of the message show up in the comparison.
        Big[Index] = static_cast<uint8>(Index * 7);
    }
    EXPECT_TRUE(Server.Endpoint->Send(Connections[0], EMessageChannel::Reliable, Big));
    // One byte over the limit is refused at the send and never reaches the wire, so First still
    // expects Count + 1 messages.
    EXPECT_FALSE(Server.Endpoint->Send(Connections[0], EMessageChannel::Reliable,
                                       TArray<uint8>(INetEndpoint::MaxMessageBytes + 1)));
    // Unreliable messages may be lost, so the wait asks for all 2 * 200 = 400 reliable ones and
    // nine tenths of the 400 unreliable ones, 760 in total. First must have its 200 numbers and
    // the big message.
    ASSERT_TRUE(PumpUntil({&Server, &First, &Second},
                          [&]
                          {
                              return Server.Endpoint->GetStats().MessagesReceived >=
                                         2u * Count + 2u * Count * 9 / 10 &&
                                     First.Count(EType::Message) == Count + 1;
                          }))
        << "received " << Server.Endpoint->GetStats().MessagesReceived;
    PumpUntil(
        {&Server, &First, &Second}, [] { return false; }, 0.1); // stragglers of the unreliable channel

    // The two channels promise different things: reliable numbers must arrive complete and in
    // order, while unreliable ones may be missing or out of order but must not repeat.
    for (const FConnectionId Connection : Connections)
    {
        std::vector<int32> Reliable;
        std::multiset<int32> Unreliable;
        for (const FTransportEvent& Event : Server.Events)
        {
            // The cast to void gives both arms of the conditional the same type, since push_back
            // returns nothing and insert returns an iterator.
            if (Event.Type == EType::Message && Event.Connection == Connection)
            {
                (Event.Channel == EMessageChannel::Reliable ? Reliable.push_back(NumberOf(Event))
                                                            : (void)Unreliable.insert(NumberOf(Event)));
            }
        }
        std::vector<int32> Expected(Count);
        std::iota(Expected.begin(), Expected.end(), 0);
        EXPECT_EQ(Reliable, Expected) << "connection " << Connection;
        // A set drops repeats and the multiset keeps them, so equal sizes mean that no number came
        // twice.
        EXPECT_EQ(std::set<int32>(Unreliable.begin(), Unreliable.end()).size(), Unreliable.size())
            << "an unreliable message arrived twice";
    }
    // The big message was sent last on the reliable channel, so it must also be the last event.
    EXPECT_EQ(First.Events.back().Bytes, Big);
    EXPECT_EQ(First.Count(EType::Message), Count + 1);

    // A close comes after what was sent before it.
    Server.Events.clear();
    ASSERT_TRUE(First.Endpoint->Send(1, EMessageChannel::Reliable, Numbered(-1)));
    // Closes after delivering what is queued, but takes no new message: the send of -2 fails at
    // once, and the server sees -1 followed by the close.
    First.Endpoint->Disconnect(1);
    EXPECT_FALSE(First.Endpoint->Send(1, EMessageChannel::Reliable, Numbered(-2)));
    ASSERT_TRUE(
        PumpUntil({&Server, &First, &Second}, [&] { return Server.Count(EType::Disconnected) == 1; }));
    ASSERT_EQ(Server.Events.size(), 2u);
    EXPECT_EQ(NumberOf(Server.Events[0]), -1);
    EXPECT_EQ(Server.Events[1].Reason, EDisconnectReason::Closed);
    EXPECT_EQ(Server.Endpoint->GetConnections().size(), 1u);
    EXPECT_EQ(First.Count(EType::Disconnected), 0) << "no event for a connection closed here";
    EXPECT_EQ(Server.Endpoint->GetRejectCounters().Total(), 0u);
}

TEST(EnetTransportTest, ConnectionsEndByCloseTimeoutOrFailure)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    // Long enough that resends backing off would carry a drop well past it.
    const FEnetSettings Short{.TimeoutSeconds = 2.0};
    struct FCase
    {
        const char* Name;
        // What happens to the server once the client is connected.
        enum
        {
            ServerCloses,
            ServerFallsSilent,
            NobodyListens,
        } Ending;
        EDisconnectReason Expected;
    };
    const FCase Cases[] = {
        {"server closes", FCase::ServerCloses, EDisconnectReason::Closed},
        {"server falls silent", FCase::ServerFallsSilent, EDisconnectReason::TimedOut},
        {"nobody listens", FCase::NobodyListens, EDisconnectReason::ConnectFailed},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FMachine Server = MakeServer(Short);
        ASSERT_NE(Server.Endpoint, nullptr);
        const uint16 Port = Server.Endpoint->GetLocalPort();
        if (Case.Ending == FCase::NobodyListens)
        {
            Server.Endpoint.reset();
        }
        FMachine Client = MakeClient(Port, Short);
        ASSERT_NE(Client.Endpoint, nullptr);
        if (Case.Ending != FCase::NobodyListens)
        {
            ASSERT_TRUE(PumpUntil({&Server, &Client}, [&] { return Client.Count(EType::Connected) == 1; }));
            if (Case.Ending == FCase::ServerCloses)
            {
                Server.Endpoint.reset();
            }
        }
        // From here only the client is serviced: a server still there hears nothing and answers nothing.
        const FClock::time_point Start = FClock::now();
        ASSERT_TRUE(PumpUntil({&Client}, [&] { return Client.Count(EType::Disconnected) == 1; }));
        EXPECT_EQ(Client.Last(EType::Disconnected)->Reason, Case.Expected);
        if (Case.Expected != EDisconnectReason::Closed)
        {
            const std::chrono::duration<double> Waited = FClock::now() - Start;
            EXPECT_GE(Waited.count(), Short.TimeoutSeconds * 0.9) << "dropped before the timeout";
            EXPECT_LE(Waited.count(), Short.TimeoutSeconds + 0.5) << "dropped long after the timeout";
        }
        EXPECT_TRUE(Client.Endpoint->GetConnections().empty());
    }
}

TEST(EnetTransportTest, ServerDropsASilentClientAfterTheTimeout)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    const FEnetSettings Short{.TimeoutSeconds = 0.5};
    FMachine Server = MakeServer(Short);
    ASSERT_NE(Server.Endpoint, nullptr);
    FMachine Silent = MakeClient(Server.Endpoint->GetLocalPort(), Short);
    FMachine Talking = MakeClient(Server.Endpoint->GetLocalPort(), Short);
    ASSERT_TRUE(PumpUntil({&Server, &Silent, &Talking}, [&] { return Server.Count(EType::Connected) == 2; }));
    const FConnectionId SilentId = Server.Events[0].Connection;
    const FClock::time_point Start = FClock::now();
    // The silent client keeps its socket open but is no longer pumped, so it acknowledges nothing.
    // The talking one is serviced along with the server and must outlive it.
    ASSERT_TRUE(PumpUntil({&Server, &Talking}, [&] { return Server.Count(EType::Disconnected) == 1; }));
    EXPECT_GE(FClock::now() - Start, std::chrono::duration<double>(Short.TimeoutSeconds * 0.9));
    EXPECT_EQ(Server.Last(EType::Disconnected)->Connection, SilentId);
    EXPECT_EQ(Server.Last(EType::Disconnected)->Reason, EDisconnectReason::TimedOut);
    EXPECT_EQ(Server.Endpoint->GetConnections().size(), 1u) << "the client that kept talking stays";
}

namespace
{
// A plain UDP socket on loopback, to send the server what no ENet peer would.
class FRawSender
{
public:
    // Port and address go into the structure in network byte order. The descriptor belongs to this
    // object and is closed with it; a failed open leaves it negative, which IsOpen reports.
    explicit FRawSender(uint16 Port) : Socket(socket(AF_INET, SOCK_DGRAM, 0))
    {
        Target.sin_family = AF_INET;
        Target.sin_port = htons(Port);
        Target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~FRawSender() { close(Socket); }
    bool IsOpen() const { return Socket >= 0; }
    // One call sends one datagram, even for an empty array, since UDP allows a datagram without
    // payload.
    void Send(const TArray<uint8>& Datagram) const
    {
        sendto(Socket, Datagram.data(), Datagram.size(), 0, reinterpret_cast<const sockaddr*>(&Target),
               sizeof(Target));
    }

private:
    int Socket;
    sockaddr_in Target{};
};

// Takes one draw per byte from the shared generator, so the contents depend on the seed and on all
// draws before.
TArray<uint8> RandomBytes(FNetRandom& Random, size_t Length)
{
    TArray<uint8> Bytes(Length);
    for (uint8& Byte : Bytes)
    {
        Byte = static_cast<uint8>(Random.NextUInt64());
    }
    return Bytes;
}

// A datagram whose header names no peer and whose checksum is right, so that ENet goes on to parse the
// commands that follow (here random, or random behind a connection request's command byte).
TArray<uint8> WithValidHeader(TArray<uint8> Body, bool bConnectCommand)
{
    if (bConnectCommand && !Body.empty())
    {
        Body[0] = 0x80 | 2; // acknowledge flag, connect command
    }
    // Two bytes of peer number, 0x0FFF with the high byte first and no flag bits, then four bytes
    // of checksum, then the body from byte 6.
    TArray<uint8> Datagram(6 + Body.size());
    Datagram[0] = 0x0F;
    Datagram[1] = 0xFF;
    std::copy(Body.begin(), Body.end(), Datagram.begin() + 6);
    ENetBuffer Buffer{Datagram.data(), Datagram.size()};
    // Must be computed while the checksum field is still zero, because for a datagram without a
    // peer ENet puts zero there before it checks. The result is already in network byte order, so
    // its bytes are copied as they are.
    const enet_uint32 Checksum = enet_crc32(&Buffer, 1);
    std::memcpy(Datagram.data() + 2, &Checksum, sizeof(Checksum));
    return Datagram;
}
} // namespace

TEST(EnetTransportTest, GarbageAndForeignPeersChangeNothing)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    FMachine Server = MakeServer();
    ASSERT_NE(Server.Endpoint, nullptr);
    const uint16 Port = Server.Endpoint->GetLocalPort();
    FRawSender Raw(Port);
    ASSERT_TRUE(Raw.IsOpen());

    const uint64 Seed = 99;
    SCOPED_TRACE(testing::Message() << "seed " << Seed);
    // A fixed seed makes a failing run repeatable, as long as the kinds and their order stay the
    // same.
    FNetRandom Random(Seed);
    struct FKind
    {
        const char* Name;
        std::function<TArray<uint8>()> Make;
    };
    // The kinds reach deeper into the parser step by step: lengths of 1 to 7 bytes, then 8 to
    // 1407, then near the UDP limit, then bodies that pass the checksum. The lambdas share one
    // generator by reference, so every call makes a new datagram.
    const FKind Kinds[] = {
        {"empty", [] { return TArray<uint8>(); }},
        {"runt", [&] { return RandomBytes(Random, 1 + Random.NextUInt64() % 7); }},
        {"random", [&] { return RandomBytes(Random, 8 + Random.NextUInt64() % 1400); }},
        {"largest datagram", [&] { return RandomBytes(Random, 65000); }},
        {"random commands, valid checksum",
         [&] { return WithValidHeader(RandomBytes(Random, 1 + Random.NextUInt64() % 200), false); }},
        {"random connect request, valid checksum",
         [&] { return WithValidHeader(RandomBytes(Random, 1 + Random.NextUInt64() % 60), true); }},
    };
    for (const FKind& Kind : Kinds)
    {
        for (int32 Repeat = 0; Repeat < 200; ++Repeat)
        {
            Raw.Send(Kind.Make());
        }
        // There is no event to wait for, so the server is pumped for a fixed time to read what was
        // sent.
        PumpUntil(
            {&Server}, [] { return false; }, 0.05);
        EXPECT_TRUE(Server.Events.empty()) << Kind.Name;
    }

    // A peer speaking another protocol is turned away and counted.
    FMachine Foreign = MakeClient(Port, {.TimeoutSeconds = 1.0, .ProtocolId = 0x12345678});
    ASSERT_TRUE(PumpUntil({&Server, &Foreign}, [&] { return Foreign.Count(EType::Disconnected) == 1; }));
    EXPECT_EQ(Foreign.Last(EType::Disconnected)->Reason, EDisconnectReason::ConnectFailed);
    EXPECT_EQ(Server.Endpoint->GetRejectCounters().Get(ENetReject::ForeignProtocol), 1u);
    // The refused peer must not surface on the server as a connection, nor as a disconnection.
    EXPECT_TRUE(Server.Events.empty());

    // And the server still serves.
    FMachine Client = MakeClient(Port);
    ASSERT_TRUE(PumpUntil({&Server, &Client}, [&] { return Client.Count(EType::Connected) == 1; }));
    ASSERT_TRUE(Client.Endpoint->Send(1, EMessageChannel::Reliable, Numbered(5)));
    // A full round trip after all the garbage shows that the endpoint still accepts a connection
    // and delivers its message.
    ASSERT_TRUE(PumpUntil({&Server, &Client}, [&] { return Server.Count(EType::Message) == 1; }));
    EXPECT_EQ(NumberOf(*Server.Last(EType::Message)), 5);
}
