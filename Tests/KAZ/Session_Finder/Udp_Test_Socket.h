#pragma once
// A plain UDP socket for tests, written straight on the system calls so that it checks the session
// finder from outside: it sends crafted datagrams from a chosen loopback address and listens where a
// foreign listener would. Use it only inside a private network namespace.

#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

struct Test_Datagram
{
    std::vector<uint8_t> Bytes;
    std::string Sender;
};

class Udp_Test_Socket
{
public:
    // Bound to Address:Port (port 0: the system picks one).
    Udp_Test_Socket(const char* Address, uint16_t Port)
    {
        Handle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        const int Reuse = 1;
        setsockopt(Handle, SOL_SOCKET, SO_REUSEADDR, &Reuse, sizeof(Reuse));
        sockaddr_in Local = Make_Address(Address, Port);
        Bound = bind(Handle, reinterpret_cast<sockaddr*>(&Local), sizeof(Local)) == 0;
    }
    ~Udp_Test_Socket() { close(Handle); }
    Udp_Test_Socket(const Udp_Test_Socket&) = delete;
    Udp_Test_Socket& operator=(const Udp_Test_Socket&) = delete;

    // Joins the multicast group on the default interface (bind to 0.0.0.0 and the group's port first).
    bool join(const char* Group)
    {
        ip_mreq Membership{};
        inet_pton(AF_INET, Group, &Membership.imr_multiaddr);
        Membership.imr_interface.s_addr = htonl(INADDR_ANY);
        return setsockopt(Handle, IPPROTO_IP, IP_ADD_MEMBERSHIP, &Membership, sizeof(Membership)) == 0;
    }

    bool bound() const { return Bound; }

    uint16_t port() const
    {
        sockaddr_in Local{};
        socklen_t Length = sizeof(Local);
        getsockname(Handle, reinterpret_cast<sockaddr*>(&Local), &Length);
        return ntohs(Local.sin_port);
    }

    bool send(const std::vector<uint8_t>& Bytes, const char* Address, uint16_t Port) const
    {
        const sockaddr_in Destination = Make_Address(Address, Port);
        return sendto(Handle, Bytes.data(), Bytes.size(), 0, reinterpret_cast<const sockaddr*>(&Destination),
                      sizeof(Destination)) == static_cast<ssize_t>(Bytes.size());
    }

    // The next datagram, waiting at most Timeout; none when nothing came.
    std::optional<Test_Datagram> receive(std::chrono::milliseconds Timeout) const
    {
        pollfd Waited{Handle, POLLIN, 0};
        if (poll(&Waited, 1, static_cast<int>(Timeout.count())) <= 0)
        {
            return std::nullopt;
        }
        Test_Datagram Received;
        Received.Bytes.resize(65536);
        sockaddr_in From{};
        socklen_t From_Length = sizeof(From);
        const ssize_t Count = recvfrom(Handle, Received.Bytes.data(), Received.Bytes.size(), 0,
                                       reinterpret_cast<sockaddr*>(&From), &From_Length);
        if (Count < 0)
        {
            return std::nullopt;
        }
        Received.Bytes.resize(static_cast<size_t>(Count));
        char Text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &From.sin_addr, Text, sizeof(Text));
        Received.Sender = Text;
        return Received;
    }

private:
    static sockaddr_in Make_Address(const char* Address, uint16_t Port)
    {
        sockaddr_in Result{};
        Result.sin_family = AF_INET;
        Result.sin_port = htons(Port);
        inet_pton(AF_INET, Address, &Result.sin_addr);
        return Result;
    }

    int Handle = -1;
    bool Bound = false;
};

// The bytes of a beacon, built by hand: header (total length, two zero bytes), name, players, maximum.
inline std::vector<uint8_t> Beacon_Bytes(const std::string& Name, int32_t Players, int32_t Max_Players)
{
    std::vector<uint8_t> Bytes;
    auto Add_Int32 = [&Bytes](int32_t Value)
    {
        for (int Shift = 0; Shift < 32; Shift += 8)
        {
            Bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(Value) >> Shift));
        }
    };
    Add_Int32(static_cast<int32_t>(18 + Name.size()));
    Bytes.push_back(0);
    Bytes.push_back(0);
    Add_Int32(static_cast<int32_t>(Name.size()));
    Bytes.insert(Bytes.end(), Name.begin(), Name.end());
    Add_Int32(Players);
    Add_Int32(Max_Players);
    return Bytes;
}
