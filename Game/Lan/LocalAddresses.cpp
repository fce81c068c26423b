/*
 * Asks the system for its interfaces and sorts their IPv4 addresses into reachable and loopback
 * ones, and cuts the port off a printed address.
 */
#include "Game/Lan/LocalAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

TArray<FString> GetLocalAddresses()
{
    TArray<FString> Reachable;
    TArray<FString> Loopback;
    ifaddrs* Interfaces = nullptr;
    if (getifaddrs(&Interfaces) != 0)
    {
        return {FString("127.0.0.1")};
    }
    for (const ifaddrs* Entry = Interfaces; Entry != nullptr; Entry = Entry->ifa_next)
    {
        // An interface can be listed without an address, so the null test comes before the family
        // is read.
        if (Entry->ifa_addr == nullptr || Entry->ifa_addr->sa_family != AF_INET ||
            !(Entry->ifa_flags & IFF_UP))
        {
            continue;
        }
        char Text[INET_ADDRSTRLEN] = {};
        const auto* Address = reinterpret_cast<const sockaddr_in*>(Entry->ifa_addr);
        if (inet_ntop(AF_INET, &Address->sin_addr, Text, sizeof(Text)) == nullptr)
        {
            continue;
        }
        TArray<FString>& Into = (Entry->ifa_flags & IFF_LOOPBACK) ? Loopback : Reachable;
        // An address carried by two interfaces is listed once.
        if (!Into.Contains(FString(Text)))
        {
            Into.Add(FString(Text));
        }
    }
    // The addresses were turned into strings of their own above, so nothing kept points into the
    // list being freed.
    freeifaddrs(Interfaces);
    if (!Reachable.IsEmpty())
    {
        return Reachable;
    }
    return Loopback.IsEmpty() ? TArray<FString>{FString("127.0.0.1")} : Loopback;
}

FString WithoutPort(const FString& Address)
{
    const std::u16string& Units = Address.GetUnits();
    const size_t Colon = Units.rfind(u':');
    // One colon only: an IPv4 address or a name with its port (an IPv6 address keeps its colons).
    if (Colon == std::u16string::npos || Units.find(u':') != Colon)
    {
        return Address;
    }
    return FString(Units.substr(0, Colon));
}
