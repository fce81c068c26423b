/*
 * Joins endpoints within one process by means of a shared directory of listening addresses.
 * Connect looks the server up there, builds one link per direction, gives both to the server's
 * endpoint and the same pair, in swapped order, to the client's. A link gets a simulator around it
 * only when its conditions are not perfect.
 */
#include "Net/InProcessNetwork.h"

#include "Net/DirectLink.h"
#include "Net/NetRandom.h"
#include "Net/NetSimulator.h"

namespace
{
// FNV-1a over the code units: stable across runs and platforms, unlike std::hash.
uint64 HashName(const FString& Name)
{
    uint64 Hash = 0xCBF29CE484222325ull;
    for (const TCHAR Unit : Name.GetUnits())
    {
        Hash = (Hash ^ static_cast<uint64>(Unit)) * 0x100000001B3ull;
    }
    return Hash;
}
} // namespace

FInProcessNetwork::FInProcessNetwork(uint64 InSeed, const FNetConditions& InDefaultConditions)
    : Seed(InSeed), DefaultConditions(InDefaultConditions.Clamped()),
      Directory(std::make_shared<FInProcessDirectory>())
{
}

void FInProcessNetwork::SetLinkConditions(const FString& From, const FString& To,
                                          const FNetConditions& Conditions)
{
    LinkConditions[{From, To}] = Conditions.Clamped();
}

FNetConditions FInProcessNetwork::GetLinkConditions(const FString& From, const FString& To) const
{
    // The key is an ordered pair, so the two directions between the same machines are looked up
    // separately and may differ.
    const auto Found = LinkConditions.find({From, To});
    return Found != LinkConditions.end() ? Found->second : DefaultConditions;
}

std::unique_ptr<INetEndpoint> FInProcessNetwork::Listen(const FString& Address)
{
    if (Directory->contains(Address))
    {
        return nullptr;
    }
    return std::make_unique<FInProcessEndpoint>(Address, Directory);
}

std::unique_ptr<INetEndpoint> FInProcessNetwork::Connect(const FString& ClientName,
                                                         const FString& ServerAddress)
{
    const auto Server = Directory->find(ServerAddress);
    if (Server == Directory->end())
    {
        // Null links stand for a failed attempt. No rank is used up, so the seeds of later
        // connections stay as they would have been.
        return std::make_unique<FInProcessEndpoint>(ClientName, ServerAddress, nullptr, nullptr);
    }
    const uint64 Rank = ConnectionsMade++;
    std::shared_ptr<INetLink> ToServer = MakeLink(ClientName, ServerAddress, Rank);
    std::shared_ptr<INetLink> ToClient = MakeLink(ServerAddress, ClientName, Rank);
    Server->second->AddIncoming(ClientName, ToClient, ToServer);
    return std::make_unique<FInProcessEndpoint>(ClientName, ServerAddress, ToServer, ToClient);
}

std::shared_ptr<INetLink> FInProcessNetwork::MakeLink(const FString& From, const FString& To,
                                                      uint64 Rank) const
{
    const FNetConditions Conditions = GetLinkConditions(From, To);
    auto Direct = std::make_unique<FDirectLink>();
    if (Conditions.IsPerfect())
    {
        return Direct;
    }
    // The rank gives a second connection between the same two names its own input to the seed.
    const uint64 LinkSeed = FNetRandom::Combine(
        FNetRandom::Combine(FNetRandom::Combine(Seed, HashName(From)), HashName(To)), Rank);
    return std::make_shared<FNetSimulator>(std::move(Direct), Conditions, LinkSeed);
}
