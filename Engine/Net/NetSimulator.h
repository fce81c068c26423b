#pragma once
// FNetSimulator: a link decorator that makes a link behave like a real network: each datagram waits the
// latency give or take the jitter, unreliable ones are lost at the loss rate, and any may arrive twice at
// the duplicate rate. Reliable datagrams are never lost and never overtake one another: each leaves no
// earlier than the one before it. Every draw comes from the simulator's own seeded stream, so a seed and
// the same sends at the same times give the same arrivals.

#include "Net/NetConditions.h"
#include "Net/NetLink.h"
#include "Net/NetRandom.h"

#include <map>
#include <memory>
#include <vector>

class FNetSimulator final : public INetLink
{
public:
    FNetSimulator(std::unique_ptr<INetLink> InInner, const FNetConditions& InConditions, uint64 Seed);

    void Send(FLinkDatagram Datagram, double Now) override;
    void Receive(double Now, TArray<FLinkDatagram>& Out) override;

private:
    double DrawDelay();
    void Schedule(FLinkDatagram Datagram, double ArrivalTime);

    std::unique_ptr<INetLink> Inner;
    FNetConditions Conditions;
    FNetRandom Random;
    // By arrival time; equal times keep the order they were scheduled in.
    using FInFlight = std::multimap<double, FLinkDatagram>;
    FInFlight InFlight;
    // Nodes of datagrams delivered, emptied, for the next ones scheduled.
    std::vector<FInFlight::node_type> SpareNodes;
    double LastReliableArrival = 0.0;
};
