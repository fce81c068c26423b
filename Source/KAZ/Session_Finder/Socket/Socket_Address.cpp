/*
 * Builds a socket address in one union and reads it back. Both constructors that take a port first
 * run the default one, so the storage is zeroed and marked IPv4 before they fill it. The family
 * field then steers the readers: text, integer, port and length each check it to pick a layout or
 * size, and ports and the IPv4 integer are swapped between network and host byte order on the way.
 */
#include "Session_Finder/Socket/Socket_Address.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>

Socket_Address::Socket_Address()
{
    std::memset(&Storage, 0, sizeof(Storage));
    Storage.V4.sin_family = AF_INET;
}

Socket_Address::Socket_Address(uint16 Port) : Socket_Address()
{
    Storage.V4.sin_addr.s_addr = htonl(INADDR_ANY);
    Storage.V4.sin_port = htons(Port);
}

Socket_Address::Socket_Address(const std::string& Host, uint16 Port) : Socket_Address()
{
    addrinfo Hints;
    std::memset(&Hints, 0, sizeof(Hints));
    Hints.ai_family = AF_UNSPEC;
    Hints.ai_flags = AI_CANONNAME;
    addrinfo* Results = nullptr;
    if (getaddrinfo(Host.c_str(), nullptr, &Hints, &Results) == 0 && Results != nullptr)
    {
        if (Results->ai_family == AF_INET)
        {
            const auto* Found = reinterpret_cast<const sockaddr_in*>(Results->ai_addr);
            Storage.V4.sin_family = AF_INET;
            Storage.V4.sin_port = htons(Port);
            Storage.V4.sin_addr = Found->sin_addr;
        }
        else if (Results->ai_family == AF_INET6)
        {
            const auto* Found = reinterpret_cast<const sockaddr_in6*>(Results->ai_addr);
            // The default constructor left IPv4 fields in these same bytes, so they are wiped
            // before the larger IPv6 layout is written.
            std::memset(&Storage, 0, sizeof(Storage));
            Storage.V6.sin6_family = AF_INET6;
            Storage.V6.sin6_port = htons(Port);
            Storage.V6.sin6_flowinfo = 0;
            Storage.V6.sin6_addr = Found->sin6_addr;
            Storage.V6.sin6_scope_id = Found->sin6_scope_id;
        }
    }
    if (Results != nullptr)
    {
        freeaddrinfo(Results);
    }
}

bool Socket_Address::is_multicast() const
{
    return is_ipv4() && (to_int() & 0xF0000000u) == 0xE0000000u;
}

std::string Socket_Address::to_text() const
{
    if (is_ipv4())
    {
        char Text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &Storage.V4.sin_addr, Text, sizeof(Text));
        return Text;
    }
    char Host[NI_MAXHOST] = {};
    char Service[NI_MAXSERV] = {};
    if (getnameinfo(&Storage.Generic, Storage_Length, Host, sizeof(Host), Service, sizeof(Service),
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    {
        return "::";
    }
    // For ::1, port 0 gives "::1" and port 80 gives "[::1]:80"; the brackets keep the port apart
    // from the address's colons.
    if (port() == 0)
    {
        return Host;
    }
    return std::string("[") + Host + "]:" + Service;
}

uint32 Socket_Address::to_int() const
{
    return is_ipv4() ? ntohl(Storage.V4.sin_addr.s_addr) : 0;
}

uint16 Socket_Address::port() const
{
    if (is_ipv4())
    {
        return ntohs(Storage.V4.sin_port);
    }
    if (Storage.Generic.sa_family == AF_INET6)
    {
        return ntohs(Storage.V6.sin6_port);
    }
    return 0;
}

socklen_t Socket_Address::length() const
{
    return is_ipv4() ? static_cast<socklen_t>(sizeof(sockaddr_in)) : Storage_Length;
}
