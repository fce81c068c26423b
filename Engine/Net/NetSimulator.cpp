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
    InFlight.emplace_hint(InFlight.upper_bound(ArrivalTime), ArrivalTime, std::move(Datagram));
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
        auto Node = InFlight.extract(InFlight.begin());
        Inner->Send(std::move(Node.mapped()), Node.key());
    }
    Inner->Receive(Now, Out);
}
