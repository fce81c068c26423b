#include "Net/NetSimulator.h"

#include <algorithm>

FNetSimulator::FNetSimulator(std::unique_ptr<INetLink> InInner, const FNetConditions& InConditions,
                             uint64 Seed)
    : Inner(std::move(InInner)), Conditions(InConditions.Clamped()), Random(Seed)
{
}

double FNetSimulator::DrawDelay()
{
    const double Jitter = Conditions.JitterSeconds > 0.0
                              ? Random.NextRange(-Conditions.JitterSeconds, Conditions.JitterSeconds)
                              : 0.0;
    return std::max(Conditions.LatencySeconds + Jitter, 0.0);
}

void FNetSimulator::Schedule(FLinkDatagram Datagram, double ArrivalTime)
{
    // After every datagram due at the same time, in a node of one delivered before when there is one.
    const auto Place = InFlight.upper_bound(ArrivalTime);
    if (SpareNodes.empty())
    {
        InFlight.emplace_hint(Place, ArrivalTime, std::move(Datagram));
        return;
    }
    FInFlight::node_type Node = std::move(SpareNodes.back());
    SpareNodes.pop_back();
    Node.key() = ArrivalTime;
    Node.mapped() = std::move(Datagram);
    InFlight.insert(Place, std::move(Node));
}

void FNetSimulator::Send(FLinkDatagram Datagram, double Now)
{
    const bool bReliable = Datagram.Channel == EMessageChannel::Reliable;
    if (!bReliable && Conditions.LossRate > 0.0 && Random.NextUnit() < Conditions.LossRate)
    {
        return;
    }
    double Arrival = Now + DrawDelay();
    if (bReliable)
    {
        // A reliable datagram never overtakes the one sent before it.
        Arrival = std::max(Arrival, LastReliableArrival);
        LastReliableArrival = Arrival;
    }
    if (Conditions.DuplicateRate > 0.0 && Random.NextUnit() < Conditions.DuplicateRate)
    {
        // The copy takes its own way and may arrive before or after the original.
        Schedule(Datagram, Now + DrawDelay());
    }
    Schedule(std::move(Datagram), Arrival);
}

void FNetSimulator::Receive(double Now, TArray<FLinkDatagram>& Out)
{
    while (!InFlight.empty() && InFlight.begin()->first <= Now)
    {
        FInFlight::node_type Node = InFlight.extract(InFlight.begin());
        Inner->Send(std::move(Node.mapped()), Node.key());
        SpareNodes.push_back(std::move(Node));
    }
    Inner->Receive(Now, Out);
}
