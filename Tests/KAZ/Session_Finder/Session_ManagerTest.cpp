/*
 * Drives the static session manager over real UDP on loopback addresses and compares what it sends
 * and lists with beacons built by hand. The advertiser and the auditor work in the background, so
 * the tests poll the list until a condition holds instead of expecting a result right after a
 * call. Manager state outlives a single test, which is why the fixture stops both workers and
 * empties the list before and after each one. Checks that need the state at program start, or the
 * end of the process, run in a child process that reports through its exit code.
 */
#include "Session_Finder/Session_Manager.h"

#include "KAZ/Session_Finder/Udp_Test_Socket.h"
#include "Session_Finder/LAN/Beacon.h"
#include "Session_Finder/LAN/Server_List.h"
#include "Support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace
{
// Polls the condition until it holds or the deadline passes.
bool Wait_Until(const std::function<bool()>& Condition, std::chrono::milliseconds Deadline)
{
    // The end is fixed once, and the condition is tested before the clock, so one that already
    // holds succeeds whatever the deadline. A failing wait can overrun by one sleep plus one
    // evaluation of the condition.
    const auto End = Clock::now() + Deadline;
    while (!Condition())
    {
        if (Clock::now() > End)
        {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The address serves as the key because each test sender binds its own 127.x address, while the
// manager's own beacons arrive from 127.0.0.1. The result is a copy and does not follow later
// changes of the list.
std::optional<Server_Info> Entry_From(const char* Address)
{
    for (const Server_Info& Server : USession_Manager::Get_Servers())
    {
        if (Server.Address == FString(Address))
        {
            return Server;
        }
    }
    return std::nullopt;
}

// Keeps the order of the list, which is what the sorting test compares.
std::vector<std::string> Listed_Names()
{
    std::vector<std::string> Names;
    for (const Server_Info& Server : USession_Manager::Get_Servers())
    {
        Names.push_back(Server.Name.ToUtf8());
    }
    return Names;
}

// Port 0 lets the system choose the source port, so two beacons from one address need not share a
// port. A failed ASSERT leaves this helper only; the calling test goes on and fails later.
void Send_Beacon_From(const char* Source, const std::string& Name, int32 Players, int32 Max)
{
    const Udp_Test_Socket Sender(Source, 0);
    ASSERT_TRUE(Sender.bound()) << Source;
    ASSERT_TRUE(Sender.send(Beacon_Bytes(Name, Players, Max), Beacon::Group, Beacon::Port)) << Source;
}

// The order can only be stepped: 0 at program start, then 1 and 2 in turn. Going from 0 to 2 takes
// two steps and from 2 to 1 takes one, so three attempts suffice. Order 0 cannot be reached again
// once left.
void Switch_To_Order(int32 Order)
{
    for (int Attempt = 0; Attempt < 3 && USession_Manager::Get_Sorting_Order() != Order; ++Attempt)
    {
        USession_Manager::Switch_Sorting_Order();
    }
    ASSERT_EQ(USession_Manager::Get_Sorting_Order(), Order);
}
} // namespace

// Runs in a fresh process, where the discovery state is as the program starts with it.
TEST(Session_ManagerTest, StartsEmptyAndCyclesTheSortingOrder)
{
    // The threadsafe style starts the test program anew for the child instead of just forking, so
    // nothing done by earlier tests is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations that fail inside the child would not reach the parent, so failed checks are
    // counted and the count becomes the exit code: 0 means that all held.
    EXPECT_EXIT(
        {
            int Faults = 0;
            auto Check = [&Faults](bool Holds) { Faults += Holds ? 0 : 1; };
            Check(USession_Manager::Get_Servers_Count() == 0);
            Check(USession_Manager::Get_Servers().IsEmpty());
            Check(USession_Manager::Get_Sorting_Mode() == 0);
            Check(USession_Manager::Get_Sorting_Order() == 0);
            USession_Manager::Deinitialize_Session_Manager();
            Check(!USession_Manager::Update_Advertiser(3));
            Check(!USession_Manager::Stop_Advertiser());
            Check(!USession_Manager::Stop_Auditor());
            for (const int32 Expected : {1, 2, 1, 2})
            {
                USession_Manager::Switch_Sorting_Order();
                Check(USession_Manager::Get_Sorting_Order() == Expected);
            }
            USession_Manager::Set_Sorting_Mode(-7);
            Check(USession_Manager::Get_Sorting_Mode() == -7);
            std::exit(Faults);
        },
        testing::ExitedWithCode(0), "");
}

// Every test here listens on or sends to the beacon group; they hold one lock between them, so no
// other test's beacons reach them.
class Session_Manager_Beacon_Group : public testing::Test
{
protected:
    void SetUp() override
    {
        KAZ_REQUIRE_PRIVATE_NETWORK();
        // Workers stop first, then the list is emptied. The other way round, a running auditor
        // could add an entry after the emptying.
        USession_Manager::Deinitialize_Session_Manager();
        USession_Manager::Initialize_Session_Manager();
    }
    // Also runs when a failed ASSERT ends a test early, so no worker or entry is carried into the
    // next test.
    void TearDown() override
    {
        USession_Manager::Deinitialize_Session_Manager();
        USession_Manager::Initialize_Session_Manager();
    }
};

// The results tell whether the call took effect: a start succeeds only while that worker is
// stopped, a stop or an update only while it runs.
TEST_F(Session_Manager_Beacon_Group, StartAndStopResults)
{
    EXPECT_FALSE(USession_Manager::Update_Advertiser(2));
    EXPECT_TRUE(USession_Manager::Start_Advertiser("first", 1, 8));
    EXPECT_FALSE(USession_Manager::Start_Advertiser("second", 2, 4));
    EXPECT_TRUE(USession_Manager::Update_Advertiser(2));
    EXPECT_TRUE(USession_Manager::Start_Auditor());
    EXPECT_FALSE(USession_Manager::Start_Auditor());

    // A stop waits for the worker's current pass only.
    const auto Before = Clock::now();
    EXPECT_TRUE(USession_Manager::Stop_Advertiser());
    EXPECT_TRUE(USession_Manager::Stop_Auditor());
    // The limit covers both stops together. The advertiser has just started and its first beacon
    // is due after about 1.9 s, so a stop that waited for it would exceed the limit.
    EXPECT_LT(Clock::now() - Before, 1s);

    EXPECT_FALSE(USession_Manager::Stop_Advertiser());
    EXPECT_FALSE(USession_Manager::Stop_Auditor());
    EXPECT_FALSE(USession_Manager::Update_Advertiser(2));
    EXPECT_TRUE(USession_Manager::Start_Auditor());
    EXPECT_TRUE(USession_Manager::Stop_Auditor());
}

TEST_F(Session_Manager_Beacon_Group, ForeignListenerSeesExactBeaconsAndTheTimerRestartsWithEachStart)
{
    // Must be bound and joined before the advertiser starts, since a datagram sent to the group
    // earlier would never reach this socket.
    Udp_Test_Socket Listener("0.0.0.0", Beacon::Port);
    ASSERT_TRUE(Listener.bound());
    ASSERT_TRUE(Listener.join(Beacon::Group));

    for (const char* Name : {"abc", "second start"})
    {
        // Taken before the start, so the measured time cannot be shorter than the advertiser's
        // real wait.
        const auto Started = Clock::now();
        ASSERT_TRUE(USession_Manager::Start_Advertiser(Name, 1, 8));
        // A refused second start changes nothing in the beacon.
        EXPECT_FALSE(USession_Manager::Start_Advertiser("refused", 7, 7));
        const auto Received = Listener.receive(5s);
        const auto Waited = Clock::now() - Started;
        ASSERT_TRUE(Received) << Name;
        EXPECT_EQ(Received->Bytes, Beacon_Bytes(Name, 1, 8));
        EXPECT_EQ(Received->Sender, "127.0.0.1");
        // Nineteen passes of at least 100 ms each go by before the first send.
        EXPECT_GE(Waited, 1900ms) << Name;
        // Stopping inside the loop lets the next start succeed. It also comes well before another
        // beacon is due, so no "abc" is left in the queue to be taken for the second round's
        // beacon.
        EXPECT_TRUE(USession_Manager::Stop_Advertiser());
    }
}

TEST_F(Session_Manager_Beacon_Group, OwnMatchIsListedUpdatedAndGoneAfterTheStop)
{
    ASSERT_TRUE(USession_Manager::Start_Auditor());
    // U+00E9 is the two bytes C3 A9 in UTF-8, hence two question marks for one letter below.
    ASSERT_TRUE(USession_Manager::Start_Advertiser(u"Lobby \u00E9", 3, 8));
    ASSERT_TRUE(Wait_Until([] { return Entry_From("127.0.0.1").has_value(); }, 6s));
    Server_Info Listed = *Entry_From("127.0.0.1");
    // The name went out as UTF-8; the list shows each byte from 0x80 up as "?".
    EXPECT_EQ(Listed.Name, FString("Lobby ??"));
    EXPECT_EQ(Listed.Address_as_int, 0x7F000001u);
    EXPECT_EQ(Listed.Players_count, 3);
    EXPECT_EQ(Listed.Max_players, 8);

    // Changes the player count alone. It reaches the list with a later beacon, hence the polling.
    ASSERT_TRUE(USession_Manager::Update_Advertiser(5));
    ASSERT_TRUE(Wait_Until(
        []
        {
            const auto Entry = Entry_From("127.0.0.1");
            return Entry && Entry->Players_count == 5;
        },
        5s));
    ASSERT_TRUE(Entry_From("127.0.0.1").has_value());
    Listed = *Entry_From("127.0.0.1");
    EXPECT_EQ(Listed.Name, FString("Lobby ??"));
    EXPECT_EQ(Listed.Max_players, 8);

    ASSERT_TRUE(USession_Manager::Stop_Advertiser());
    // Without new beacons the entry runs out after about three seconds; the rest of the eight is
    // slack.
    EXPECT_TRUE(Wait_Until([] { return !Entry_From("127.0.0.1").has_value(); }, 8s));
}

TEST_F(Session_Manager_Beacon_Group, OneEntryPerLoopbackSender)
{
    ASSERT_TRUE(USession_Manager::Start_Auditor());
    const char* Senders[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    // The round number doubles as the player count, so a count of 2 proves that the second beacon
    // updated the entry. Six beacons from three addresses must leave three entries.
    for (int32 Round = 1; Round <= 2; ++Round)
    {
        for (const char* Sender : Senders)
        {
            Send_Beacon_From(Sender, std::string("host ") + Sender, Round, 8);
        }
    }
    ASSERT_TRUE(Wait_Until(
        [&Senders]
        {
            for (const char* Sender : Senders)
            {
                const auto Entry = Entry_From(Sender);
                if (!Entry || Entry->Players_count != 2)
                {
                    return false;
                }
            }
            return true;
        },
        3s));
    EXPECT_EQ(USession_Manager::Get_Servers_Count(), 3);
    for (const char* Sender : Senders)
    {
        // A missing entry compares as a default Server_Info and fails here, instead of an empty
        // optional being dereferenced.
        EXPECT_EQ(Entry_From(Sender).value_or(Server_Info{}).Name, FString(std::string("host ") + Sender));
    }
}

TEST_F(Session_Manager_Beacon_Group, ASilentHostGoesAboutThreeSecondsAfterItsBeacon)
{
    ASSERT_TRUE(USession_Manager::Start_Auditor());
    // Taken before sending, and polling can only notice the removal late, so neither can make the
    // measured lifetime too short.
    const auto Sent = Clock::now();
    Send_Beacon_From("127.0.0.5", "once", 1, 8);
    ASSERT_TRUE(Wait_Until([] { return Entry_From("127.0.0.5").has_value(); }, 2s));
    ASSERT_TRUE(Wait_Until([] { return !Entry_From("127.0.0.5").has_value(); }, 8s));
    // Thirty passes of at least 100 ms each keep it.
    EXPECT_GE(Clock::now() - Sent, 3000ms);
}

TEST_F(Session_Manager_Beacon_Group, DeinitializeStopsBothWorkersAndKeepsTheList)
{
    // With nothing running it changes nothing.
    USession_Manager::Deinitialize_Session_Manager();

    ASSERT_TRUE(USession_Manager::Start_Auditor());
    ASSERT_TRUE(USession_Manager::Start_Advertiser("mine", 1, 8));
    Send_Beacon_From("127.0.0.6", "kept", 4, 8);
    ASSERT_TRUE(Wait_Until([] { return Entry_From("127.0.0.6").has_value(); }, 2s));

    USession_Manager::Deinitialize_Session_Manager();
    EXPECT_FALSE(USession_Manager::Stop_Advertiser());
    EXPECT_FALSE(USession_Manager::Stop_Auditor());
    // Copied after the auditor stopped. If the timer were still running, the 300 ms pause below
    // would leave room for it to move.
    const Server_Info Kept = *Entry_From("127.0.0.6");
    // Entries no longer expire once the auditor is stopped.
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(Entry_From("127.0.0.6").has_value());
    EXPECT_FLOAT_EQ(Entry_From("127.0.0.6")->Timer, Kept.Timer);
    // "mine" is not listed: its first beacon is due about 1.9 s after the start, and the
    // advertiser is normally stopped long before.
    EXPECT_EQ(USession_Manager::Get_Servers_Count(), 1);
}

TEST_F(Session_Manager_Beacon_Group, InitializeEmptiesTheListWhileListening)
{
    ASSERT_TRUE(USession_Manager::Start_Auditor());
    Send_Beacon_From("127.0.0.7", "soon gone", 1, 8);
    ASSERT_TRUE(Wait_Until([] { return USession_Manager::Get_Servers_Count() == 1; }, 2s));
    USession_Manager::Initialize_Session_Manager();
    EXPECT_EQ(USession_Manager::Get_Servers_Count(), 0);
    // The auditor was not started again, so this beacon arriving shows that emptying the list left
    // it listening. The different name tells the new entry from the old one.
    Send_Beacon_From("127.0.0.7", "back", 1, 8);
    ASSERT_TRUE(Wait_Until([] { return Entry_From("127.0.0.7").has_value(); }, 2s));
    EXPECT_EQ(Entry_From("127.0.0.7")->Name, FString("back"));
}

TEST_F(Session_Manager_Beacon_Group, SortsByTheCurrentModeAndOrder)
{
    ASSERT_TRUE(USession_Manager::Start_Auditor());
    // The order of arrival, gamma, Alpha, beta, matches none of the orders expected below, so a
    // list left unsorted would fail each comparison.
    Send_Beacon_From("127.0.0.9", "gamma", 2, 8);
    Send_Beacon_From("127.0.0.8", "Alpha", 1, 8);
    Send_Beacon_From("127.0.0.10", "beta", 3, 8);
    ASSERT_TRUE(Wait_Until([] { return USession_Manager::Get_Servers_Count() == 3; }, 3s));
    // Freezes the list, so no entry expires between the comparisons.
    ASSERT_TRUE(USession_Manager::Stop_Auditor());

    // Mode 5 is no mode of its own: it sorts by name.
    USession_Manager::Set_Sorting_Mode(5);
    Switch_To_Order(1);
    EXPECT_EQ(Listed_Names(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(USession_Manager::Get_Servers_Count(), 3);

    USession_Manager::Set_Sorting_Mode(2);
    // Mode 2 sorts by player count and order 2 is descending: 3, 2, 1.
    Switch_To_Order(2);
    EXPECT_EQ(Listed_Names(), (std::vector<std::string>{"beta", "gamma", "Alpha"}));

    // 127.0.0.8, 127.0.0.9, 127.0.0.10: numeric order, not text order.
    USession_Manager::Set_Sorting_Mode(1);
    Switch_To_Order(1);
    EXPECT_EQ(Listed_Names(), (std::vector<std::string>{"Alpha", "gamma", "beta"}));
}

TEST_F(Session_Manager_Beacon_Group, ExitingWithRunningWorkersStopsThemFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The short pause gives both workers time to get going before the exit. A crash or abort on
    // the way out would end the child by a signal, not with code 0.
    EXPECT_EXIT(
        {
            USession_Manager::Start_Auditor();
            USession_Manager::Start_Advertiser("leaving", 1, 8);
            std::this_thread::sleep_for(250ms);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Session_Manager_Beacon_Group, AFloodOfSendersNeitherHidesARealMatchNorGrowsTheList)
{
    ASSERT_TRUE(USession_Manager::Start_Auditor());
    ASSERT_TRUE(USession_Manager::Start_Advertiser("real", 2, 8));
    ASSERT_TRUE(Wait_Until([] { return Entry_From("127.0.0.1").has_value(); }, 4s));

    // A thousand senders, one datagram each, as fast as they can: far more than ten a second.
    const std::vector<uint8_t> Hostile = Beacon_Bytes("hostile", 99, 99);
    for (int32 Index = 0; Index < 1000; ++Index)
    {
        const std::string Source =
            "127.0." + std::to_string(1 + Index / 250) + "." + std::to_string(1 + Index % 250);
        const Udp_Test_Socket Sender(Source.c_str(), 0);
        ASSERT_TRUE(Sender.bound()) << Source;
        // The result is left unchecked, as the test does not depend on every datagram getting
        // through.
        Sender.send(Hostile, Beacon::Group, Beacon::Port);
    }
    const auto Burst_End = Clock::now();

    // The auditor takes the whole queue within a few passes. Pushed out of a full list at worst, the
    // real match is back with its next beacon, two seconds on, and stays while the flood's entries run out.
    std::this_thread::sleep_for(600ms);
    ASSERT_TRUE(Wait_Until([] { return Entry_From("127.0.0.1").has_value(); }, 3s));
    EXPECT_LT(Clock::now() - Burst_End, 2500ms);
    EXPECT_LE(USession_Manager::Get_Servers_Count(), Server_List::Max_Entries);
    // Four seconds outlast the roughly three that a silent entry is kept, so the watch spans the
    // expiry of the flood's entries and further beacons of the real match.
    const auto Watch_End = Clock::now() + 4s;
    while (Clock::now() < Watch_End)
    {
        EXPECT_TRUE(Entry_From("127.0.0.1").has_value());
        EXPECT_LE(USession_Manager::Get_Servers_Count(), Server_List::Max_Entries);
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_TRUE(Wait_Until([] { return USession_Manager::Get_Servers_Count() == 1; }, 2s));
    EXPECT_EQ(Entry_From("127.0.0.1").value_or(Server_Info{}).Name, FString("real"));
}
