/*
 * Checks the bytes of a LAN beacon and the schedule on which an advertiser sends it over loopback
 * UDP. Time is simulated: an update call is told that 0.1 s went by, so twenty calls make up the
 * two seconds between sends without real waiting. The fixture binds its receiver first and the
 * senders are aimed at the port it got, so arrivals can be checked pass by pass. The failure test
 * instead aims at an unusable address and reads the shared error log.
 */
#include "Session_Finder/LAN/Advertiser.h"

#include "KAZ/Session_Finder/Udp_Test_Socket.h"
#include "Session_Finder/LAN/Beacon.h"
#include "Session_Finder/Socket/Socket_Error_Log.h"
#include "Support/PrivateNetwork.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
std::vector<uint8_t> Bytes_Of(const Packet& Message)
{
    return {Message.data(), Message.data() + Message.length()};
}

std::vector<uint8_t> Beacon_For(const FString& Name, int32 Players, int32 Max_Players)
{
    Packet Beacon(16);
    Beacon::Build(Beacon, Name, Players, Max_Players);
    return Bytes_Of(Beacon);
}
} // namespace

TEST(BeaconTest, ExactBytes)
{
    struct FCase
    {
        const char* What;
        std::u16string Name;
        std::vector<uint8_t> Name_Bytes;
    };
    // Names are encoded one UTF-16 unit at a time, so the halves of U+1F680 take three bytes each:
    // D83D gives ED A0 BD and DE80 gives ED BA 80, not the four bytes of standard UTF-8.
    const FCase Cases[] = {
        {"empty", u"", {}},
        {"ascii", u"abc", {'a', 'b', 'c'}},
        {"two-byte unit", u"\u00E9", {0xC3, 0xA9}},
        {"surrogate pair", u"\U0001F680", {0xED, 0xA0, 0xBD, 0xED, 0xBA, 0x80}},
        {"reserved units", std::u16string{0xD800, 0xFFFF, u'x'}, {'?', '?', 'x'}},
        {"stops at U+0000", std::u16string{u'a', 0, u'b'}, {'a'}},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Beacon_For(FString(Case.Name), 1, 8),
                  Beacon_Bytes(std::string(Case.Name_Bytes.begin(), Case.Name_Bytes.end()), 1, 8))
            << Case.What;
    }
    // Header 6, name length 4, no name, two counts of 4: 18 bytes. With "abc" it is 21, the 0x15
    // below.
    EXPECT_EQ(Beacon_For(FString(u""), 1, 8).size(), 18u);
    EXPECT_EQ(Beacon_For("abc", 1, 8),
              (std::vector<uint8_t>{0x15, 0, 0, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 1, 0, 0, 0, 8, 0, 0, 0}));
    // Counts go out as given, negative ones too.
    EXPECT_EQ(Beacon_For("", -1, INT32_MAX), Beacon_Bytes("", -1, INT32_MAX));
}

class AdvertiserTest : public testing::Test
{
protected:
    void SetUp() override
    {
        KAZ_REQUIRE_PRIVATE_NETWORK();
        ASSERT_TRUE(Receiver.bound());
    }

    // Runs passes of 0.1 s; expects nothing sent during them but the last, and the given beacon on it.
    void Expect_Sent_On_Last_Of(Advertiser& Sender, int Passes, const std::vector<uint8_t>& Expected)
    {
        // A failed ASSERT leaves this helper but not the calling test.
        for (int Pass = 1; Pass < Passes; ++Pass)
        {
            Sender.update(0.1f);
            ASSERT_FALSE(Receiver.receive(0ms)) << "sent on pass " << Pass;
        }
        Sender.update(0.1f);
        const auto Received = Receiver.receive(2s);
        ASSERT_TRUE(Received) << "nothing sent on pass " << Passes;
        EXPECT_EQ(Received->Bytes, Expected);
        EXPECT_EQ(Received->Sender, "127.0.0.1");
    }

    Udp_Test_Socket Receiver{"127.0.0.1", 0};
};

TEST_F(AdvertiserTest, SendsOnTheTwentiethPassThenEveryTwentieth)
{
    Advertiser Sender(Socket_Address("127.0.0.1", Receiver.port()));
    Packet Beacon(16);
    Beacon::Build(Beacon, "abc", 1, 8);
    Sender.set_beacon(Beacon);

    Expect_Sent_On_Last_Of(Sender, 20, Bytes_Of(Beacon));
    Expect_Sent_On_Last_Of(Sender, 20, Bytes_Of(Beacon));
    Expect_Sent_On_Last_Of(Sender, 20, Bytes_Of(Beacon));
    EXPECT_FALSE(Receiver.receive(0ms));
}

TEST_F(AdvertiserTest, ANewBeaconGoesOutAtTheNextScheduledSend)
{
    Advertiser Sender(Socket_Address("127.0.0.1", Receiver.port()));
    Packet First(16);
    Beacon::Build(First, "abc", 1, 8);
    Sender.set_beacon(First);
    for (int Pass = 0; Pass < 15; ++Pass)
    {
        Sender.update(0.1f);
    }
    // Passes 15 + 5 make the usual 20, so a new beacon neither sends at once nor restarts the
    // clock.
    Packet Second(16);
    Beacon::Build(Second, "abc", 5, 8);
    Sender.set_beacon(Second);
    Expect_Sent_On_Last_Of(Sender, 5, Bytes_Of(Second));
}

TEST_F(AdvertiserTest, AFailedSendIsReportedAndTheScheduleGoesOn)
{
    // The default address (port 0) refuses every send; nothing leaves.
    Socket_Error_Log::Get().take_all();
    Advertiser Sender{Socket_Address()};
    for (int Pass = 0; Pass < 40; ++Pass)
    {
        Sender.update(0.1f);
    }
    // Forty passes hold two scheduled sends, at 20 and 40, hence two reports.
    const auto Reports = Socket_Error_Log::Get().take_all();
    ASSERT_EQ(Reports.size(), 2u);
    EXPECT_NE(Reports[0].find("Socket.cpp\" at line "), std::string::npos) << Reports[0];
    EXPECT_LT(Sender.timer(), 0.05f);
}
