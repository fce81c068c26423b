/*
 * Checks what Socket_Address reports after being built from nothing, a port, numeric text or a
 * name that does not resolve.
 */
#include "Session_Finder/Socket/Socket_Address.h"

#include "Support/PrivateNetwork.h"

#include <gtest/gtest.h>

TEST(Socket_AddressTest, DefaultAndWildcard)
{
    const Socket_Address Default;
    EXPECT_TRUE(Default.is_ipv4());
    EXPECT_EQ(Default.to_text(), "0.0.0.0");
    EXPECT_EQ(Default.to_int(), 0u);
    EXPECT_EQ(Default.port(), 0);
    // The size of sockaddr_in, the length that socket calls expect with an IPv4 address.
    EXPECT_EQ(Default.length(), 16u);

    const Socket_Address Wildcard(15502);
    EXPECT_EQ(Wildcard.to_text(), "0.0.0.0");
    EXPECT_EQ(Wildcard.port(), 15502);
}

TEST(Socket_AddressTest, NumericIpv4Text)
{
    struct FCase
    {
        const char* Text;
        uint32 As_Int;
        bool Multicast;
    };
    const FCase Cases[] = {
        {"226.162.53.46", 0xE2A2352Eu, true},   {"224.0.0.0", 0xE0000000u, true},
        {"239.255.255.255", 0xEFFFFFFFu, true}, {"223.255.255.255", 0xDFFFFFFFu, false},
        {"240.0.0.0", 0xF0000000u, false},      {"192.168.1.20", 0xC0A80114u, false},
        {"127.0.0.1", 0x7F000001u, false},
    };
    for (const FCase& Case : Cases)
    {
        const Socket_Address Address(Case.Text, 15502);
        EXPECT_EQ(Address.to_text(), Case.Text);
        EXPECT_EQ(Address.to_int(), Case.As_Int) << Case.Text;
        EXPECT_EQ(Address.is_multicast(), Case.Multicast) << Case.Text;
        EXPECT_EQ(Address.port(), 15502) << Case.Text;
        EXPECT_EQ(Address.length(), 16u) << Case.Text;
    }
}

TEST(Socket_AddressTest, Ipv6TextCarriesThePortAndNoInteger)
{
    const Socket_Address Address("::1", 15502);
    EXPECT_FALSE(Address.is_ipv4());
    EXPECT_FALSE(Address.is_multicast());
    // The size of sockaddr_in6.
    EXPECT_EQ(Address.length(), 28u);
    EXPECT_EQ(Address.to_int(), 0u);
    // Unlike IPv4 text, this form includes the port, with brackets to keep its colon apart from
    // the address.
    EXPECT_EQ(Address.to_text(), "[::1]:15502");
}

TEST(Socket_AddressTest, AFailedResolutionLeavesTheDefault)
{
    // Resolving a name may ask a name server: only where no packet can leave the machine.
    KAZ_REQUIRE_PRIVATE_NETWORK();
    // The top-level name "invalid" is reserved and never resolves.
    const Socket_Address Address("no-such-host.invalid", 15502);
    EXPECT_TRUE(Address.is_ipv4());
    EXPECT_EQ(Address.to_text(), "0.0.0.0");
    // The requested port is dropped together with the address.
    EXPECT_EQ(Address.port(), 0);
}
