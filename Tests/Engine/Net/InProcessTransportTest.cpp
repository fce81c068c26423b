/*
 * Runs small in-process networks, a host and some clients, on simulated time and checks what the
 * transport promises: connections open and close with the right events, reliable messages arrive
 * once and in order, unreliable ones at most once, and delays stay in range. FLinkedMachines owns
 * the network, the endpoints and the clock; a test sends, steps, and reads the events each machine
 * has gathered, which pile up until the test clears them. Numbered payloads let Inspect and the
 * delay test tell which message arrived. RunAndLog turns a whole run into text, so that runs can
 * be compared by seed.
 */
#include "Net/InProcessNetwork.h"
#include "Net/NetReader.h"
#include "Net/NetWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>
#include <sstream>

namespace
{
constexpr double FrameSeconds = 1.0 / 60.0;

TArray<uint8> Numbered(int32 Number)
{
    FNetWriter Writer;
    Writer.Write(Number);
    return Writer.TakeBytes();
}

// Gives -1 unless the message is exactly one int32: a short one fails the read and a long one
// fails CheckAtEnd. The tests send no -1, so it cannot be mistaken for a number.
int32 NumberOf(const FTransportEvent& Event)
{
    FNetReader Reader(Event.Bytes);
    const int32 Number = Reader.Read<int32>();
    return Reader.CheckAtEnd() ? Number : -1;
}

// A host and its clients on one in-process network, stepped together: every endpoint polls, then every
// endpoint flushes. Each keeps the events it received.
struct FLinkedMachines
{
    struct FMachine
    {
        FString Name;
        std::unique_ptr<INetEndpoint> Endpoint;
        TArray<FTransportEvent> Events;
    };

    // Declared before the machines, so that it is destroyed after the endpoints it handed out.
    FInProcessNetwork Network;
    FMachine Host;
    std::vector<FMachine> Clients;
    double Now = 0.0;

    explicit FLinkedMachines(int32 ClientCount, uint64 Seed = 1, const FNetConditions& Conditions = {})
        : Network(Seed, Conditions)
    {
        // The host has to listen before the clients connect, since connecting to an address nobody
        // listens on fails.
        Host = {"host", Network.Listen("host"), {}};
        for (int32 Index = 0; Index < ClientCount; ++Index)
        {
            const FString Name = FString::Printf("client%i", Index + 1);
            Clients.push_back({Name, Network.Connect(Name, "host"), {}});
        }
    }

    std::vector<FMachine*> All()
    {
        std::vector<FMachine*> Machines = {&Host};
        for (FMachine& Client : Clients)
        {
            Machines.push_back(&Client);
        }
        return Machines;
    }

    // Since all polls come before the first flush, a message needs two steps even on a perfect
    // link, whichever way it goes: flushed in one, polled in the next. Opening a connection takes
    // a request and an answer, hence the three steps the tests allow for it.
    void Step()
    {
        Now += FrameSeconds;
        for (FMachine* Machine : All())
        {
            // A test resets an endpoint to make its machine vanish; the others carry on.
            if (Machine->Endpoint)
            {
                Machine->Endpoint->Poll(Now, Machine->Events);
            }
        }
        for (FMachine* Machine : All())
        {
            if (Machine->Endpoint)
            {
                Machine->Endpoint->Flush(Now);
            }
        }
    }
    void StepFor(double Seconds)
    {
        // The end is fixed before the first step. Zero seconds take no step, and a time that is no
        // whole number of frames runs on past its end by less than one. Rounding in the sum can
        // also cost an extra step.
        for (const double End = Now + Seconds; Now < End;)
        {
            Step();
        }
    }

    static std::vector<ETransportEventType> Types(const FMachine& Machine)
    {
        std::vector<ETransportEventType> Result;
        for (const FTransportEvent& Event : Machine.Events)
        {
            Result.push_back(Event.Type);
        }
        return Result;
    }
};

using EType = ETransportEventType;
} // namespace

TEST(InProcessTransportTest, ConnectExchangeAndClose)
{
    FLinkedMachines Net(1);
    INetEndpoint& Host = *Net.Host.Endpoint;
    INetEndpoint& Client = *Net.Clients[0].Endpoint;
    EXPECT_TRUE(Host.IsServer());
    EXPECT_FALSE(Client.IsServer());
    EXPECT_FALSE(Client.Send(1, EMessageChannel::Reliable, Numbered(0)))
        << "sent before the connection opened";

    Net.StepFor(3 * FrameSeconds);
    ASSERT_EQ(FLinkedMachines::Types(Net.Host), std::vector{EType::Connected});
    ASSERT_EQ(FLinkedMachines::Types(Net.Clients[0]), std::vector{EType::Connected});
    const FConnectionId ToClient = Net.Host.Events[0].Connection;
    const FConnectionId ToHost = Net.Clients[0].Events[0].Connection;
    EXPECT_EQ(Host.GetConnections(), TArray<FConnectionId>{ToClient});
    EXPECT_EQ(Host.GetRemoteAddress(ToClient), FString("client1"));
    EXPECT_EQ(Client.GetRemoteAddress(ToHost), FString("host"));
    Net.Host.Events.clear();
    Net.Clients[0].Events.clear();

    EXPECT_TRUE(Host.Send(ToClient, EMessageChannel::Reliable, Numbered(1)));
    EXPECT_TRUE(Host.Send(ToClient, EMessageChannel::Unreliable, Numbered(2)));
    EXPECT_TRUE(Client.Send(ToHost, EMessageChannel::Reliable, Numbered(3)));
    EXPECT_FALSE(Host.Send(ToClient + 1, EMessageChannel::Reliable, Numbered(0))) << "no such connection";
    // One byte over the limit is refused; the limit itself, sent next, goes through.
    EXPECT_FALSE(
        Host.Send(ToClient, EMessageChannel::Reliable, TArray<uint8>(INetEndpoint::MaxMessageBytes + 1)));
    EXPECT_TRUE(Host.Send(ToClient, EMessageChannel::Reliable, TArray<uint8>(INetEndpoint::MaxMessageBytes)));
    Net.StepFor(2 * FrameSeconds);
    // Three of the host's five sends were accepted. With no delay or loss they arrive in the order
    // sent, even across the two channels.
    ASSERT_EQ(Net.Clients[0].Events.size(), 3u);
    EXPECT_EQ(NumberOf(Net.Clients[0].Events[0]), 1);
    EXPECT_EQ(Net.Clients[0].Events[1].Channel, EMessageChannel::Unreliable);
    EXPECT_EQ(NumberOf(Net.Clients[0].Events[1]), 2);
    EXPECT_EQ(Net.Clients[0].Events[2].Bytes.size(), static_cast<size_t>(INetEndpoint::MaxMessageBytes));
    ASSERT_EQ(Net.Host.Events.size(), 1u);
    EXPECT_EQ(NumberOf(Net.Host.Events[0]), 3);
    // Refused sends are not counted. The four bytes received are the client's single int32, so the
    // figure covers payload alone.
    EXPECT_EQ(Host.GetConnectionStats(ToClient).MessagesSent, 3u);
    EXPECT_EQ(Host.GetConnectionStats(ToClient).BytesReceived, 4u);
    Net.Host.Events.clear();
    Net.Clients[0].Events.clear();

    // What the client sent before closing arrives before the close.
    EXPECT_TRUE(Client.Send(ToHost, EMessageChannel::Reliable, Numbered(4)));
    // The close takes effect on this side at once, so the next send is refused, but number 4 was
    // accepted before it and still has to reach the host.
    Client.Disconnect(ToHost);
    EXPECT_FALSE(Client.IsConnected(ToHost));
    EXPECT_FALSE(Client.Send(ToHost, EMessageChannel::Reliable, Numbered(5)));
    Net.StepFor(2 * FrameSeconds);
    ASSERT_EQ(FLinkedMachines::Types(Net.Host), (std::vector{EType::Message, EType::Disconnected}));
    EXPECT_EQ(NumberOf(Net.Host.Events[0]), 4);
    EXPECT_EQ(Net.Host.Events[1].Reason, EDisconnectReason::Closed);
    EXPECT_TRUE(Host.GetConnections().empty());
    EXPECT_EQ(Host.GetConnectionStats(ToClient).MessagesReceived, 2u) << "stats outlive the connection";
    EXPECT_TRUE(Net.Clients[0].Events.empty()) << "no event for a connection closed here";
}

TEST(InProcessTransportTest, ConnectionsThatFailOrLoseTheirServer)
{
    {
        FInProcessNetwork Network;
        std::unique_ptr<INetEndpoint> Host = Network.Listen("host");
        EXPECT_EQ(Network.Listen("host"), nullptr) << "address taken";
        // Connecting to nobody still yields an endpoint; the failure comes as an event from its
        // first Poll.
        std::unique_ptr<INetEndpoint> Lost = Network.Connect("client1", "nobody");
        TArray<FTransportEvent> Events;
        Lost->Poll(0.0, Events);
        ASSERT_EQ(Events.size(), 1u);
        EXPECT_EQ(Events[0].Type, EType::Disconnected);
        EXPECT_EQ(Events[0].Reason, EDisconnectReason::ConnectFailed);
        Events.clear();
        Lost->Poll(1.0, Events);
        EXPECT_TRUE(Events.empty()) << "the failure is reported once";
    }
    // The server goes before it has seen the client's request, then after the connection opened.
    for (const int32 FramesBeforeServerGoes : {0, 3})
    {
        FLinkedMachines Net(1);
        // With 0 no step runs, so the connection was never open and its end counts as a failed
        // connect. After 3 it was open, and the same loss counts as a close.
        Net.StepFor(FramesBeforeServerGoes * FrameSeconds);
        Net.Clients[0].Events.clear();
        Net.Host.Endpoint.reset();
        Net.StepFor(2 * FrameSeconds);
        ASSERT_EQ(FLinkedMachines::Types(Net.Clients[0]), std::vector{EType::Disconnected});
        EXPECT_EQ(Net.Clients[0].Events[0].Reason,
                  FramesBeforeServerGoes == 0 ? EDisconnectReason::ConnectFailed : EDisconnectReason::Closed);
    }
    // A client that goes away closes its connection on the server; the address is free once the server goes.
    {
        FLinkedMachines Net(2);
        Net.StepFor(3 * FrameSeconds);
        Net.Host.Events.clear();
        // Destroying the endpoint without a Disconnect has to look like a close to the host, and
        // must leave the second client's connection alone.
        Net.Clients[0].Endpoint.reset();
        Net.StepFor(2 * FrameSeconds);
        ASSERT_EQ(FLinkedMachines::Types(Net.Host), std::vector{EType::Disconnected});
        EXPECT_EQ(Net.Host.Endpoint->GetConnections().size(), 1u);
        Net.Host.Endpoint.reset();
        EXPECT_NE(Net.Network.Listen("host"), nullptr);
    }
}

namespace
{
// The verdicts start out true and a fault turns them false for good. ReliableInOrder counts the
// reliable messages and is also the next number expected: after 0 and 1, a 3 fails because 2 was
// due. A stream that stops early keeps bReliableExact true, so callers must check the count as
// well.
struct FStreamReport
{
    int32 ReliableInOrder = 0;
    bool bReliableExact = true;
    int32 UnreliableReceived = 0;
    bool bUnreliableOnce = true;
    bool bClosedLast = true;
};

// Checks one receiver's events from one connection: reliable numbers 0..N-1 in order, unreliable numbers
// each at most once, and the close (if any) after everything.
FStreamReport Inspect(const TArray<FTransportEvent>& Events, FConnectionId Connection, int32 Sent)
{
    FStreamReport Report;
    std::set<int32> Unreliable;
    bool bClosed = false;
    for (const FTransportEvent& Event : Events)
    {
        if (Event.Connection != Connection)
        {
            continue;
        }
        // Tested before bClosed is set, so the close does not count as coming after itself.
        if (bClosed)
        {
            Report.bClosedLast = false;
        }
        if (Event.Type == EType::Disconnected)
        {
            bClosed = true;
        }
        if (Event.Type != EType::Message)
        {
            continue;
        }
        const int32 Number = NumberOf(Event);
        if (Event.Channel == EMessageChannel::Reliable)
        {
            Report.bReliableExact = Report.bReliableExact && Number == Report.ReliableInOrder;
            ++Report.ReliableInOrder;
        }
        else
        {
            // The range check comes before the insert, so a malformed message, read as -1, fails
            // here; insert reports false for a number already seen.
            Report.bUnreliableOnce =
                Report.bUnreliableOnce && Number >= 0 && Number < Sent && Unreliable.insert(Number).second;
            ++Report.UnreliableReceived;
        }
    }
    return Report;
}
} // namespace

TEST(InProcessTransportTest, ReliableExactlyOnceInOrderAndUnreliableNeverTwiceOnBadLinks)
{
    struct FCase
    {
        const char* Name;
        FNetConditions Conditions;
    };
    // Delays are the latency give or take the jitter. A jitter of 0.05 s spans several frames of
    // 1/60 s, so later messages can overtake earlier ones and the receiver has to restore the
    // order.
    const FCase Cases[] = {
        {"perfect", {}},
        {"slow", {.LatencySeconds = 0.2}},
        {"jitter wider than the frame", {.LatencySeconds = 0.05, .JitterSeconds = 0.05}},
        {"heavy loss", {.LatencySeconds = 0.03, .JitterSeconds = 0.02, .LossRate = 0.5}},
        {"duplicates", {.LatencySeconds = 0.03, .JitterSeconds = 0.03, .DuplicateRate = 0.5}},
        {"everything", {.LatencySeconds = 0.1, .JitterSeconds = 0.09, .LossRate = 0.4, .DuplicateRate = 0.4}},
    };
    // The host stops sending a second before the clients send their last and close, so that all it sent
    // has arrived by then; the clients' closes must come after everything they sent.
    constexpr int32 PerFrame = 3;
    constexpr int32 Frames = 160;
    constexpr int32 HostFrames = Frames - 60;
    // Clients send 3 * 160 = 480 numbers per channel. The host sends 3 * 100 = 300 to each client,
    // then stays silent for 60 frames, one second.
    constexpr int32 ClientSent = PerFrame * Frames;
    constexpr int32 HostSent = PerFrame * HostFrames;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FLinkedMachines Net(3, 7, Case.Conditions);
        Net.StepFor(1.0); // every connection open
        const TArray<FConnectionId> HostConnections = Net.Host.Endpoint->GetConnections();
        ASSERT_EQ(HostConnections.size(), 3u);
        for (int32 Frame = 0, Number = 0; Frame < Frames; ++Frame)
        {
            for (int32 Repeat = 0; Repeat < PerFrame; ++Repeat, ++Number)
            {
                for (const FConnectionId Connection : HostConnections)
                {
                    if (Frame < HostFrames)
                    {
                        Net.Host.Endpoint->Send(Connection, EMessageChannel::Reliable, Numbered(Number));
                        Net.Host.Endpoint->Send(Connection, EMessageChannel::Unreliable, Numbered(Number));
                    }
                }
                for (FLinkedMachines::FMachine& Client : Net.Clients)
                {
                    Client.Endpoint->Send(1, EMessageChannel::Reliable, Numbered(Number));
                    Client.Endpoint->Send(1, EMessageChannel::Unreliable, Numbered(Number));
                }
            }
            if (Frame == Frames - 1)
            {
                for (FLinkedMachines::FMachine& Client : Net.Clients)
                {
                    // Called right after the last sends and before they are flushed, so on a lossy
                    // link the close has to wait until each reliable message has got through.
                    Client.Endpoint->Disconnect(1);
                }
            }
            Net.Step();
        }
        Net.StepFor(1.0);

        uint64 UnreliableReceived = 0;
        for (FLinkedMachines::FMachine& Client : Net.Clients)
        {
            // bClosedLast is not checked here: the clients closed the connections themselves and
            // get no event for it.
            const FStreamReport FromHost = Inspect(Client.Events, 1, HostSent);
            EXPECT_TRUE(FromHost.bReliableExact) << Client.Name;
            EXPECT_EQ(FromHost.ReliableInOrder, HostSent) << Client.Name;
            EXPECT_TRUE(FromHost.bUnreliableOnce) << Client.Name;
            UnreliableReceived += FromHost.UnreliableReceived;
        }
        for (const FConnectionId Connection : HostConnections)
        {
            const FStreamReport FromClient = Inspect(Net.Host.Events, Connection, ClientSent);
            EXPECT_TRUE(FromClient.bReliableExact) << "connection " << Connection;
            EXPECT_EQ(FromClient.ReliableInOrder, ClientSent) << "connection " << Connection;
            EXPECT_TRUE(FromClient.bUnreliableOnce) << "connection " << Connection;
            EXPECT_TRUE(FromClient.bClosedLast) << "connection " << Connection;
            UnreliableReceived += FromClient.UnreliableReceived;
        }
        EXPECT_TRUE(Net.Host.Endpoint->GetConnections().empty());
        // The link really was as bad as asked: losses show, and copies were made and dropped.
        const uint64 UnreliableSent = Net.Clients.size() * (HostSent + ClientSent);
        // Each case sends 3 * (300 + 480) = 2340 unreliable messages. Half the loss rate leaves
        // room for chance: at 0.5 fewer than 1755 may arrive, where about 1170 would be usual.
        // Without loss or jitter the count must be exact.
        if (Case.Conditions.LossRate > 0.0)
        {
            EXPECT_LT(UnreliableReceived, UnreliableSent * (1.0 - Case.Conditions.LossRate / 2));
        }
        else if (Case.Conditions.JitterSeconds == 0.0)
        {
            EXPECT_EQ(UnreliableReceived, UnreliableSent);
        }
        uint64 Duplicates = Net.Host.Endpoint->GetRejectCounters().Get(ENetReject::DuplicateMessage);
        for (FLinkedMachines::FMachine& Client : Net.Clients)
        {
            Duplicates += Client.Endpoint->GetRejectCounters().Get(ENetReject::DuplicateMessage);
        }
        // Checked both ways. Under heavy loss without duplication the count must be zero too, so
        // making up for a lost reliable message may not show as a duplicate.
        EXPECT_EQ(Duplicates > 0, Case.Conditions.DuplicateRate > 0.0);
    }
}

TEST(InProcessTransportTest, DelayStaysWithinLatencyAndJitter)
{
    constexpr double Latency = 0.1;
    constexpr double Jitter = 0.03;
    constexpr double Tolerance = 1e-9;
    FLinkedMachines Net(1, 3, {.LatencySeconds = Latency, .JitterSeconds = Jitter});
    // Opening takes a round trip: the request, then the answer, each a latency give or take the jitter.
    Net.StepFor(2 * (Latency - Jitter) - FrameSeconds);
    // The 0.123 s asked for take eight steps, to 0.133 s, which is still short of the quickest
    // round trip, 2 * 0.07 = 0.14 s.
    EXPECT_TRUE(Net.Clients[0].Events.empty());
    Net.StepFor(2 * (Latency + Jitter) + 2 * FrameSeconds);
    ASSERT_EQ(FLinkedMachines::Types(Net.Clients[0]), std::vector{EType::Connected});

    // Every frame the host sends one message per channel, numbered by the frame; the client notes when
    // each arrives. A message flushed at T arrives at the first poll at or after T + delay.
    constexpr int32 Frames = 200;
    std::vector<double> SentAt(Frames);
    // Keyed by channel and number, so reaching 400 entries means that all 200 messages of both
    // channels arrived.
    std::map<std::pair<EMessageChannel, int32>, double> ArrivedAt;
    std::vector<int32> ReliableOrder;
    for (int32 Frame = 0; Frame < Frames + 60; ++Frame)
    {
        if (Frame < Frames)
        {
            Net.Host.Endpoint->Send(1, EMessageChannel::Reliable, Numbered(Frame));
            Net.Host.Endpoint->Send(1, EMessageChannel::Unreliable, Numbered(Frame));
        }
        Net.Clients[0].Events.clear();
        Net.Step();
        if (Frame < Frames)
        {
            // Read after Step, because Step moves the clock before it flushes; the time before the
            // call would make each delay a frame too long.
            SentAt[Frame] = Net.Now;
        }
        for (const FTransportEvent& Event : Net.Clients[0].Events)
        {
            ArrivedAt[{Event.Channel, NumberOf(Event)}] = Net.Now;
            if (Event.Channel == EMessageChannel::Reliable)
            {
                ReliableOrder.push_back(NumberOf(Event));
            }
        }
    }
    ASSERT_EQ(ArrivedAt.size(), 2u * Frames);
    double Shortest = 1e9;
    double Longest = 0.0;
    for (const auto& [Key, Time] : ArrivedAt)
    {
        const double Delay = Time - SentAt[Key.second];
        Shortest = std::min(Shortest, Delay);
        Longest = std::max(Longest, Delay);
    }
    EXPECT_GE(Shortest, Latency - Jitter - Tolerance);
    // The extra frame is the wait for the next poll: 0.13 s of delay can show as almost 0.147 s.
    // Reliable messages keep within this as well, since the one they may have to wait for was sent
    // earlier under the same limit.
    EXPECT_LT(Longest, Latency + Jitter + FrameSeconds + Tolerance);
    // Delays can spread over twice the jitter, 0.06 s, so 400 samples should cover more than half
    // of that.
    EXPECT_GT(Longest - Shortest, Jitter) << "the delay did not vary";
    std::vector<int32> Expected(Frames);
    std::iota(Expected.begin(), Expected.end(), 0);
    EXPECT_EQ(ReliableOrder, Expected);
}

namespace
{
// Everything every machine received, with the time: the delivery log of a run.
std::string RunAndLog(uint64 Seed)
{
    FLinkedMachines Net(
        3, Seed, {.LatencySeconds = 0.05, .JitterSeconds = 0.04, .LossRate = 0.3, .DuplicateRate = 0.3});
    // One link is made slower and lossier than the rest, so the comparison also covers conditions
    // set per link.
    Net.Network.SetLinkConditions("host", "client2", {.LatencySeconds = 0.2, .LossRate = 0.6});
    std::ostringstream Log;
    for (int32 Frame = 0; Frame < 120; ++Frame)
    {
        for (FLinkedMachines::FMachine* Machine : Net.All())
        {
            for (const FConnectionId Connection : Machine->Endpoint->GetConnections())
            {
                Machine->Endpoint->Send(Connection, EMessageChannel::Unreliable, Numbered(Frame));
                if (Frame % 4 == 0)
                {
                    // Negative numbers keep the reliable messages apart from the unreliable ones
                    // in the log, except for the 0 of the first frame.
                    Machine->Endpoint->Send(Connection, EMessageChannel::Reliable, Numbered(-Frame));
                }
            }
            Machine->Events.clear();
        }
        Net.Step();
        for (FLinkedMachines::FMachine* Machine : Net.All())
        {
            for (const FTransportEvent& Event : Machine->Events)
            {
                Log << Frame << ' ' << Machine->Name << ' ' << int(Event.Type) << ' ' << Event.Connection
                    << ' ' << int(Event.Channel) << ' ' << NumberOf(Event) << '\n';
            }
        }
    }
    return Log.str();
}
} // namespace

TEST(InProcessTransportTest, SameSeedGivesTheSameDeliveries)
{
    const uint64 Seed = 20240611;
    SCOPED_TRACE(testing::Message() << "seed " << Seed);
    const std::string First = RunAndLog(Seed);
    EXPECT_EQ(RunAndLog(Seed), First);
    // Without this, a network that ignored its seed would pass the check above.
    EXPECT_NE(RunAndLog(Seed + 1), First);
}
