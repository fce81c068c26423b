/*
 * Exercises discovery from end to end by running the real kaz program against beacons on the
 * loopback network. The beacons come either from a second kaz process that advertises, or from
 * Beacon_Feed, whose thread keeps sending hand-made ones while a test browses. Each test then
 * parses or searches the captured output to check the entries, their order or the escaping of
 * names. A feed or advertiser has to be running before the browser starts and must stay alive
 * until it has finished.
 */
#include "KAZ/Session_Finder/Udp_Test_Socket.h"
#include "Programs/Kaz_Process.h"
#include "Support/PrivateNetwork.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace
{
constexpr const char* Group = "226.162.53.46";
constexpr uint16_t Port = 15502;

// Sends each beacon from its own loopback address every 300 ms while it lives, so a browser started
// at any moment hears them all.
class Beacon_Feed
{
public:
    struct Host
    {
        const char* Address;
        std::string Name;
        int32_t Players;
    };

    explicit Beacon_Feed(std::vector<Host> Hosts) : Hosts(std::move(Hosts))
    {
        // Started in the constructor body, when Hosts and Done are already initialised, since the
        // thread reads both from its first pass.
        Sender = std::thread(
            [this]
            {
                while (!Done)
                {
                    // The constructor parameter of the same name hides the member and has been
                    // moved from, so the member is reached through this.
                    for (const Host& Each : this->Hosts)
                    {
                        const Udp_Test_Socket Socket(Each.Address, 0);
                        Socket.send(Beacon_Bytes(Each.Name, Each.Players, 8), Group, Port);
                    }
                    std::this_thread::sleep_for(300ms);
                }
            });
    }
    ~Beacon_Feed()
    {
        // Must be set before the join, which would otherwise never return. Destroying a thread
        // that is still joinable would end the whole test program. The sender looks at the flag
        // once a round, so this can take about 300 ms.
        Done = true;
        Sender.join();
    }

private:
    std::vector<Host> Hosts;
    std::atomic<bool> Done{false};
    std::thread Sender;
};

// Keeps the order of the list, which is what the sorting test compares.
std::vector<std::string> Names_In(const nlohmann::json& List)
{
    std::vector<std::string> Names;
    for (const auto& Entry : List)
    {
        Names.push_back(Entry.at("Name").get<std::string>());
    }
    return Names;
}
} // namespace

// These tests share the beacon group with each other and with the session finder's group tests; they
// hold one lock between them.
class Kaz_Beacon_Group : public testing::Test
{
protected:
    void SetUp() override { KAZ_REQUIRE_PRIVATE_NETWORK(); }
};

TEST_F(Kaz_Beacon_Group, BrowseJsonListsAnAdvertisingProcess)
{
    // Advertises for 20 seconds so that it is still running when the signal is sent after
    // browsing.
    Kaz_Process Advertiser({"advertise", "Test match", "--players", "2", "--max", "6", "--for", "20"});
    ASSERT_TRUE(Advertiser.started());

    const Kaz_Result Browse = Run_Kaz({"browse", "--json"});
    ASSERT_EQ(Browse.Exit_Status, 0) << Browse.Errors;
    const nlohmann::json List = nlohmann::json::parse(Browse.Output);
    ASSERT_TRUE(List.is_array()) << Browse.Output;
    ASSERT_EQ(List.size(), 1u) << Browse.Output;
    EXPECT_EQ(
        List[0],
        nlohmann::json(
            {{"Name", "Test match"}, {"Address", "127.0.0.1"}, {"Players_count", 2}, {"Max_players", 6}}));

    // SIGINT ends it cleanly and at once.
    const auto Interrupted = std::chrono::steady_clock::now();
    Advertiser.signal(SIGINT);
    // A process that ignored the signal would be killed after 5 seconds and report -1, failing the
    // status check as well as the 2 second limit.
    const Kaz_Result Advertised = Advertiser.wait(5s);
    EXPECT_EQ(Advertised.Exit_Status, 0) << Advertised.Errors;
    EXPECT_LT(std::chrono::steady_clock::now() - Interrupted, 2s);
    EXPECT_EQ(Advertised.Errors, "");
}

TEST_F(Kaz_Beacon_Group, BrowseSortsAsAsked)
{
    // The hosts are sent in an order that matches no expected result, so the order of arrival
    // cannot pass for a sorted list.
    const Beacon_Feed Feed(
        {{"127.0.0.20", "gamma", 2}, {"127.0.0.21", "Alpha", 1}, {"127.0.0.19", "beta", 3}});
    struct FCase
    {
        std::vector<std::string> Arguments;
        std::vector<std::string> Expected;
    };
    // By players, descending, the counts run 3, 2, 1; by address the last numbers run 19, 20, 21.
    // The row without arguments checks the default order, which is by name.
    const FCase Cases[] = {
        {{}, {"Alpha", "beta", "gamma"}},
        {{"--sort", "name", "--order", "desc"}, {"gamma", "beta", "Alpha"}},
        {{"--sort", "players", "--order", "desc"}, {"beta", "gamma", "Alpha"}},
        {{"--sort", "address"}, {"beta", "gamma", "Alpha"}},
    };
    for (const FCase& Case : Cases)
    {
        // In 1.5 seconds a browser can hear about five rounds of the feed, yet each host must be
        // listed once.
        std::vector<std::string> Arguments = {"browse", "--json", "--for", "1.5"};
        Arguments.insert(Arguments.end(), Case.Arguments.begin(), Case.Arguments.end());
        const Kaz_Result Browse = Run_Kaz(Arguments);
        ASSERT_EQ(Browse.Exit_Status, 0) << Browse.Errors;
        EXPECT_EQ(Names_In(nlohmann::json::parse(Browse.Output)), Case.Expected) << Browse.Output;
    }
}

TEST_F(Kaz_Beacon_Group, UntrustedNamesReachTheTerminalEscaped)
{
    // Mixes control bytes with a real backslash followed by x, which looks like the start of an
    // escape.
    const std::string Hostile = "evil\x1b[2J\x07\x7f\\x\x01";
    const Beacon_Feed Feed({{"127.0.0.30", Hostile, 1}});

    auto Expect_No_Control_Bytes = [](const std::string& Text)
    {
        for (const char Byte : Text)
        {
            // Where char is signed, bytes from 0x80 up are negative and would fail the lower
            // bound, so the test is made on the unsigned value. Newline is allowed because it ends
            // the lines of the output.
            const auto Unit = static_cast<unsigned char>(Byte);
            EXPECT_TRUE(Byte == '\n' || (Unit >= 0x20 && Unit != 0x7F))
                << "raw byte " << int(Unit) << " in:\n"
                << Text;
        }
    };

    const Kaz_Result Table = Run_Kaz({"browse", "--for", "1.5"});
    ASSERT_EQ(Table.Exit_Status, 0) << Table.Errors;
    Expect_No_Control_Bytes(Table.Output);
    // Control bytes appear as \x and two hex digits. The name's own backslash is doubled, which
    // keeps its \x apart from a real escape.
    EXPECT_NE(Table.Output.find("evil\\x1b[2J\\x07\\x7f\\\\x\\x01"), std::string::npos) << Table.Output;
    EXPECT_NE(Table.Output.find("127.0.0.30"), std::string::npos) << Table.Output;

    const Kaz_Result Json = Run_Kaz({"browse", "--json", "--for", "1.5"});
    ASSERT_EQ(Json.Exit_Status, 0) << Json.Errors;
    Expect_No_Control_Bytes(Json.Output);
    const nlohmann::json List = nlohmann::json::parse(Json.Output);
    ASSERT_EQ(List.size(), 1u);
    // Parsing gives back the original bytes, so escaping in the JSON output loses nothing.
    EXPECT_EQ(List[0].at("Name"), Hostile);
}
