#pragma once
// FInProcessNetwork: many machines' endpoints in one process, linked through in-process links. Each
// connection gets two one-way links; where conditions are set, each is wrapped in an FNetSimulator whose
// seed comes from the network's seed, the two machines' names and the connection's rank, so the same
// seed and the same calls give the same deliveries.
//
//   FInProcessNetwork Network(Seed, {.LatencySeconds = 0.05, .LossRate = 0.1});
//   std::unique_ptr<INetEndpoint> Host = Network.Listen("host");
//   std::unique_ptr<INetEndpoint> Client = Network.Connect("client1", "host");
//
// Endpoints may outlive the network and each other.

#include "Net/InProcessEndpoint.h"
#include "Net/NetConditions.h"

#include <map>
#include <memory>
#include <utility>

class FInProcessNetwork
{
public:
    explicit FInProcessNetwork(uint64 InSeed = 0, const FNetConditions& InDefaultConditions = {});

    // Conditions of the one-way link from machine From to machine To, for connections opened from now on.
    void SetLinkConditions(const FString& From, const FString& To, const FNetConditions& Conditions);
    FNetConditions GetLinkConditions(const FString& From, const FString& To) const;

    // A server endpoint at Address; null when the address is taken.
    std::unique_ptr<INetEndpoint> Listen(const FString& Address);
    // A client endpoint named ClientName connecting to the server at ServerAddress. Its connection (id 1)
    // opens with a Connected event, or fails with a Disconnected event when nobody listens there.
    std::unique_ptr<INetEndpoint> Connect(const FString& ClientName, const FString& ServerAddress);

private:
    std::shared_ptr<INetLink> MakeLink(const FString& From, const FString& To, uint64 Rank) const;

    uint64 Seed;
    FNetConditions DefaultConditions;
    std::map<std::pair<FString, FString>, FNetConditions> LinkConditions;
    std::shared_ptr<FInProcessDirectory> Directory;
    uint64 ConnectionsMade = 0;
};
