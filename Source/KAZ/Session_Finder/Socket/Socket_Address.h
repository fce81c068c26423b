#pragma once
// One IPv4 or IPv6 socket address, stored as the system lays it out, with room for IPv6.

#include "Core/Types.h"

#include <netinet/in.h>
#include <string>
#include <sys/socket.h>

class Socket_Address
{
public:
    // IPv4, 0.0.0.0, port 0.
    Socket_Address();
    // The wildcard IPv4 address (any interface) on Port.
    explicit Socket_Address(uint16 Port);
    // Resolves Host (a name or numeric text) and takes the first result; on failure the address stays
    // the default one, so later sends to it fail and are reported there.
    Socket_Address(const std::string& Host, uint16 Port);

    bool is_ipv4() const { return Storage.Generic.sa_family == AF_INET; }
    // 224.0.0.0 to 239.255.255.255.
    bool is_multicast() const;

    // IPv4: dotted decimal without the port. Other families: the numeric text with the port, or "::".
    std::string to_text() const;
    // IPv4: the address in host byte order; 0 for other families.
    uint32 to_int() const;
    uint16 port() const;

    // The byte length that system calls take for this address: 16 for IPv4, 28 otherwise.
    socklen_t length() const;
    static constexpr socklen_t Storage_Length = sizeof(sockaddr_in6);

    const sockaddr* system_address() const { return &Storage.Generic; }
    sockaddr* system_address() { return &Storage.Generic; }

private:
    union
    {
        sockaddr Generic;
        sockaddr_in V4;
        sockaddr_in6 V6;
    } Storage;
};
