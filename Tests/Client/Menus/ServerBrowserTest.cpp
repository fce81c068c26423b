/*
 * Checks the list of matches found on the local network: how columns sort, how names are shown,
 * and how matches appear and expire. The first tests need no network. The last one sends real
 * beacons from two loopback addresses and refreshes the browser until the rows are as expected.
 * Sorting and listening are carried out by the session manager, which is static and shared, so the
 * fixture resets it before and after.
 */
#include "Client/Menus/ServerBrowser.h"

#include "KAZ/Session_Finder/Udp_Test_Socket.h"
#include "Session_Finder/Session_Manager.h"
#include "Support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Seconds on a clock that never jumps back, in the form the browser's Open expects.
double Now()
{
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::vector<std::string> Addresses(const FServerBrowser& Browser)
{
    std::vector<std::string> Shown;
    for (const FServerRow& Row : Browser.GetRows())
    {
        Shown.push_back(Row.Address);
    }
    return Shown;
}

TEST(ServerBrowserTest, AColumnSortsAscendingThenDescendingThenNotAtAll)
{
    FServerBrowser Browser;
    // A third click on the same column ends the sorting, and a fourth starts again. Another column
    // begins with ascending whatever the state of the previous one, as the step from Players to
    // Address shows.
    const std::pair<EServerColumn, EServerOrder> Clicks[] = {
        {EServerColumn::Players, EServerOrder::Ascending}, {EServerColumn::Players, EServerOrder::Descending},
        {EServerColumn::Players, EServerOrder::Unsorted},  {EServerColumn::Players, EServerOrder::Ascending},
        {EServerColumn::Address, EServerOrder::Ascending}, {EServerColumn::Name, EServerOrder::Ascending},
        {EServerColumn::Name, EServerOrder::Descending},
    };
    for (const auto& [Column, Order] : Clicks)
    {
        Browser.ClickColumn(Column);
        EXPECT_EQ(Browser.GetSortColumn(), Column);
        EXPECT_EQ(Browser.GetSortOrder(), Order);
    }
    // The session finder sorts as the screen says.
    EXPECT_EQ(USession_Manager::Get_Sorting_Mode(), 0);
    EXPECT_EQ(USession_Manager::Get_Sorting_Order(), 2);
}

TEST(ServerBrowserTest, NamesAreShownEscapedAndCut)
{
    // Control characters become visible codes, and a backslash is doubled so that a name cannot
    // imitate such a code. Names over the limit keep 32 characters and gain three dots.
    EXPECT_EQ(FServerBrowser::ShowName(FString(u"red\x1b[2J\\")), "red\\x1b[2J\\\\");
    EXPECT_EQ(FServerBrowser::ShowName(FString(std::u16string(40, u'a'))), std::string(32, 'a') + "...");
    // Percent signs pass through unchanged, so the result must be drawn as plain text and not used
    // as a format string.
    EXPECT_EQ(FServerBrowser::ShowName(FString("%s%n")), "%s%n");
}

// Listens on the beacon group: runs under the beacon group's lock, in a private network namespace.
class ServerBrowser_Beacon_Group : public testing::Test
{
protected:
    void SetUp() override
    {
        KAZ_REQUIRE_PRIVATE_NETWORK();
        USession_Manager::Deinitialize_Session_Manager();
    }
    void TearDown() override
    {
        USession_Manager::Deinitialize_Session_Manager();
        USession_Manager::Initialize_Session_Manager();
    }

    // Refreshes the browser until the condition holds or about Deadline has passed.
    bool RefreshUntil(FServerBrowser& Browser, const std::function<bool()>& Condition,
                      std::chrono::milliseconds Deadline, const std::function<void()>& EachPass = {})
    {
        const auto End = Clock::now() + Deadline;
        while (Clock::now() < End)
        {
            // Sending comes before Refresh, and the condition is tested after it, so the condition
            // sees the latest rows. An empty EachPass is skipped, since calling an empty
            // std::function throws.
            if (EachPass)
            {
                EachPass();
            }
            Browser.Refresh();
            if (Condition())
            {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
};

TEST_F(ServerBrowser_Beacon_Group, ListsTwoMatchesSortsEachColumnBothWaysAndLetsAnExpiredOneGo)
{
    Udp_Test_Socket First("127.0.0.2", 0);
    Udp_Test_Socket Second("127.0.0.3", 0);
    ASSERT_TRUE(First.bound() && Second.bound());
    // About two beacons a second each, as hosts do (the auditor takes ten datagrams a second).
    int Pass = 0;
    // Pass counts across both waits in this test. With 50 ms between passes, every tenth one is a
    // beacon each half second, and the very first pass already sends.
    const auto SendBoth = [&]
    {
        if (Pass++ % 10 == 0)
        {
            First.send(Beacon_Bytes("beta", 5, 8), "226.162.53.46", 15502);
            Second.send(Beacon_Bytes("Alpha\x1b[31m", 2, 16), "226.162.53.46", 15502);
        }
    };

    FServerBrowser Browser;
    Browser.Open(Now());
    EXPECT_TRUE(Browser.IsEmpty());
    ASSERT_TRUE(RefreshUntil(
        Browser, [&] { return Browser.GetRows().size() == 2; }, 5s, SendBoth));
    // First heard first while nothing is sorted; the name from the wire is never shown raw.
    EXPECT_EQ(Addresses(Browser), (std::vector<std::string>{"127.0.0.2", "127.0.0.3"}));
    EXPECT_EQ(Browser.GetRows()[1].ShownName, "Alpha\\x1b[31m");
    EXPECT_EQ(Browser.GetRows()[0].Players, "5 / 8");

    const std::vector<std::string> Up = {"127.0.0.2", "127.0.0.3"};
    const std::vector<std::string> Down = {"127.0.0.3", "127.0.0.2"};
    // "Alpha" has 2 players and the higher address, "beta" has 5 and the lower one. Ascending by
    // name or players therefore puts the second socket first, while ascending by address puts it
    // last. Players stands at the end because the third click below continues from its descending
    // state.
    const std::tuple<EServerColumn, std::vector<std::string>, std::vector<std::string>> Sorts[] = {
        {EServerColumn::Name, Down, Up},
        {EServerColumn::Address, Up, Down},
        {EServerColumn::Players, Down, Up},
    };
    for (const auto& [Column, Ascending, Descending] : Sorts)
    {
        Browser.ClickColumn(Column);
        EXPECT_EQ(Addresses(Browser), Ascending) << static_cast<int>(Column);
        Browser.ClickColumn(Column);
        EXPECT_EQ(Addresses(Browser), Descending) << static_cast<int>(Column);
    }
    // A third click on the players column: back to the order first heard.
    Browser.ClickColumn(EServerColumn::Players);
    EXPECT_EQ(Addresses(Browser), Up);

    // With sorting off, row 0 is the first match heard, the one that is about to fall silent.
    Browser.Select(0);
    ASSERT_NE(Browser.GetSelected(), nullptr);
    EXPECT_EQ(Browser.GetSelected()->Address, "127.0.0.2");
    // Only the second match goes on announcing: the first expires, and the selection goes with it.
    ASSERT_TRUE(RefreshUntil(
        Browser, [&] { return Browser.GetRows().size() == 1; }, 6s,
        [&]
        {
            if (Pass++ % 10 == 0)
            {
                Second.send(Beacon_Bytes("Alpha", 2, 16), "226.162.53.46", 15502);
            }
        }));
    EXPECT_EQ(Addresses(Browser), std::vector<std::string>{"127.0.0.3"});
    EXPECT_EQ(Browser.GetSelected(), nullptr);

    Browser.Close();
    // False means there was nothing left to stop: Close had already ended the listening.
    EXPECT_FALSE(USession_Manager::Stop_Auditor());
}
} // namespace
