// Throughput of the in-process transport: one frame of a host and N clients. Each frame the host sends
// every client a reliable message (200 bytes, a property update) and an unreliable one (64 bytes, a
// movement relay), each client sends the host an unreliable one (32 bytes), and every endpoint polls and
// flushes. The second argument puts a simulated link (50 ms, 10 ms jitter, 5 % loss, 1 % duplicates) on
// every connection.

#include "Net/InProcessNetwork.h"

#include <benchmark/benchmark.h>

static void BM_InProcessFrame(benchmark::State& State)
{
    const int32 ClientCount = static_cast<int32>(State.range(0));
    const bool bSimulated = State.range(1) != 0;
    FNetConditions Conditions;
    if (bSimulated)
    {
        Conditions = {.LatencySeconds = 0.05, .JitterSeconds = 0.01, .LossRate = 0.05, .DuplicateRate = 0.01};
    }
    FInProcessNetwork Network(1, Conditions);
    std::unique_ptr<INetEndpoint> Host = Network.Listen("host");
    std::vector<std::unique_ptr<INetEndpoint>> Clients;
    for (int32 Index = 0; Index < ClientCount; ++Index)
    {
        Clients.push_back(Network.Connect(FString::Printf("client%i", Index + 1), "host"));
    }
    TArray<FTransportEvent> Events;
    double Now = 0.0;
    const auto Step = [&]
    {
        Now += 1.0 / 60.0;
        Events.clear();
        Host->Poll(Now, Events);
        for (const std::unique_ptr<INetEndpoint>& Client : Clients)
        {
            Client->Poll(Now, Events);
        }
        Host->Flush(Now);
        for (const std::unique_ptr<INetEndpoint>& Client : Clients)
        {
            Client->Flush(Now);
        }
    };
    for (int32 Frame = 0; Frame < 60; ++Frame)
    {
        Step();
    }
    const TArray<uint8> Update(200, 0xAB);
    const TArray<uint8> Movement(64, 0xCD);
    const TArray<uint8> Input(32, 0xEF);
    uint64 Delivered = 0;
    for (auto _ : State)
    {
        for (const FConnectionId Connection : Host->GetConnections())
        {
            Host->Send(Connection, EMessageChannel::Reliable, Update);
            Host->Send(Connection, EMessageChannel::Unreliable, Movement);
        }
        for (const std::unique_ptr<INetEndpoint>& Client : Clients)
        {
            Client->Send(1, EMessageChannel::Unreliable, Input);
        }
        Step();
        Delivered += Events.size();
    }
    State.counters["messages_delivered/s"] =
        benchmark::Counter(static_cast<double>(Delivered), benchmark::Counter::kIsRate);
    State.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InProcessFrame)->ArgsProduct({{1, 16}, {0, 1}})->ArgNames({"clients", "simulated"});
