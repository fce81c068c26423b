/*
 * Feeds hand-made beacon datagrams to a Server_List and checks the entries it keeps, their order
 * and when they go. Datagrams enter through on_datagram, time moves only when a test calls
 * expire_pass, and results come back as copies from sorted_copy, so no test opens a socket or
 * waits for a clock. The list keeps its state between calls, and sorting reorders it too, so the
 * order of calls within a test matters.
 */
#include "Session_Finder/LAN/Server_List.h"

#include "KAZ/Session_Finder/Udp_Test_Socket.h"
#include "Session_Finder/Socket/Packet.h"
#include "Session_Finder/Socket/Socket_Address.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Fills a Packet in the steps a receive takes: reserve room, write the bytes, then record how many
// arrived. The buffer pointer is taken from the reserve call because the packet starts at 16 bytes
// and a datagram may need more. An empty vector may hand out a null pointer, which memcpy must not
// get even for zero bytes, hence the check.
void Deliver(Server_List& List, const std::vector<uint8_t>& Datagram, const char* Sender)
{
    Packet Message(16);
    uint8* Buffer = Message.reserve_for_receive(static_cast<int32>(Datagram.size()));
    if (!Datagram.empty())
    {
        std::memcpy(Buffer, Datagram.data(), Datagram.size());
    }
    Message.set_received(static_cast<int32>(Datagram.size()));
    List.on_datagram(Message, Socket_Address(Sender, 40000));
}

void Deliver_Beacon(Server_List& List, const std::string& Name, int32 Players, int32 Max, const char* Sender)
{
    Deliver(List, Beacon_Bytes(Name, Players, Max), Sender);
}

// Reduces the entries to their names in list order, as plain strings that compare directly with
// the expected literals.
std::vector<std::string> Names(const TArray<Server_Info>& Servers)
{
    std::vector<std::string> Result;
    for (const Server_Info& Server : Servers)
    {
        Result.push_back(Server.Name.ToUtf8());
    }
    return Result;
}
} // namespace

TEST(Server_ListTest, OneEntryPerSenderRefreshedInPlace)
{
    Server_List List;
    Deliver_Beacon(List, "first", 1, 8, "192.168.1.20");
    Deliver_Beacon(List, "other", 2, 4, "192.168.1.30");
    // Same sender as the first beacon, so this replaces the data of entry 0 and adds nothing;
    // "other" stays at index 1.
    Deliver_Beacon(List, "second", 3, 16, "192.168.1.20");

    TArray<Server_Info> Servers = List.sorted_copy(0, Server_List::Unsorted);
    ASSERT_EQ(Servers.Num(), 2);
    EXPECT_EQ(Servers[0].Name, FString("second"));
    EXPECT_EQ(Servers[0].Address, FString("192.168.1.20"));
    // The first octet lands in the highest byte: 192, 168, 1, 20 are C0, A8, 01, 14 in hex.
    EXPECT_EQ(Servers[0].Address_as_int, 0xC0A80114u);
    EXPECT_EQ(Servers[0].Players_count, 3);
    EXPECT_EQ(Servers[0].Max_players, 16);
    EXPECT_FLOAT_EQ(Servers[0].Timer, 3.0f);
    EXPECT_EQ(Servers[1].Name, FString("other"));

    // One pass takes 0.1 off the timer that a beacon sets to 3.0.
    List.expire_pass();
    EXPECT_FLOAT_EQ(List.sorted_copy(0, Server_List::Unsorted)[0].Timer, 2.9f);
}

// A damaged beacon is not rejected: the sender is listed with whatever could be read, and the
// remaining fields are empty or zero.
TEST(Server_ListTest, AnyDatagramMakesAnEntry)
{
    struct FCase
    {
        const char* What;
        std::vector<uint8_t> Datagram;
        std::u16string Name;
        int32 Players;
        int32 Max;
    };
    std::vector<uint8_t> Nine = Beacon_Bytes("abc", 1, 8);
    // Six header bytes plus three of the four that hold the name length, so the length itself
    // can't be read.
    Nine.resize(9);
    std::vector<uint8_t> No_Max = Beacon_Bytes("abc", 1, 8);
    No_Max.resize(No_Max.size() - 2);
    std::vector<uint8_t> Lying_Header = Beacon_Bytes("abc", 1, 8);
    // The header takes 6 bytes, the name length 4 and "abc" 3, which makes 13. Both counts are
    // still in the datagram, but they lie past the claimed end and must read as 0.
    Lying_Header[0] = 13; // claims the message ends right after the name
    std::vector<uint8_t> Lying_Name = Beacon_Bytes("abc", 1, 8);
    Lying_Name[6] = 200; // claims a name longer than the datagram
    std::vector<uint8_t> Negative_Name = Beacon_Bytes("abc", 1, 8);
    // Byte 9 is the highest byte of the little-endian length, so 0x80 sets its sign bit.
    Negative_Name[9] = 0x80; // a negative name length

    // Each name byte outside ASCII becomes one question mark, so a two-byte letter gives two. A
    // zero byte ends the name at "ab", yet the counts 2 and 4 still come out right because reading
    // goes on after all five name bytes. Control bytes are kept unchanged.
    const FCase Cases[] = {
        {"beacon", Beacon_Bytes("abc", 1, 8), u"abc", 1, 8},
        {"empty", {}, u"", 0, 0},
        {"header only", {6, 0, 0, 0, 0, 0}, u"", 0, 0},
        {"header and a partial length", Nine, u"", 0, 0},
        {"maximum cut short", No_Max, u"abc", 1, 0},
        {"header length shorter than the beacon", Lying_Header, u"abc", 0, 0},
        {"name length past the end", Lying_Name, u"", 0, 0},
        {"negative name length", Negative_Name, u"", 0, 0},
        {"UTF-8 name", Beacon_Bytes("\xC3\xA9t\xC3\xA9", 2, 4), u"??t??", 2, 4},
        {"name with a zero byte", Beacon_Bytes(std::string("ab\0cd", 5), 2, 4), u"ab", 2, 4},
        {"control bytes", Beacon_Bytes("a\x1b[2Jb\x07", 2, 4), u"a\x1b[2Jb\x07", 2, 4},
        {"not UTF-8", Beacon_Bytes("\xFF\xFE\x80", 2, 4), u"???", 2, 4},
    };
    for (const FCase& Case : Cases)
    {
        Server_List List;
        Deliver(List, Case.Datagram, "10.0.0.7");
        const TArray<Server_Info> Servers = List.sorted_copy(0, Server_List::Unsorted);
        ASSERT_EQ(Servers.Num(), 1) << Case.What;
        EXPECT_EQ(Servers[0].Name, FString(Case.Name)) << Case.What;
        EXPECT_EQ(Servers[0].Players_count, Case.Players) << Case.What;
        EXPECT_EQ(Servers[0].Max_players, Case.Max) << Case.What;
        EXPECT_EQ(Servers[0].Address, FString("10.0.0.7")) << Case.What;
    }
}

// At 0.1 a pass, 3.0 is nominally used up after 30 passes, but the entry must still be listed then
// and go on the next one.
TEST(Server_ListTest, AnEntryExpiresOnTheThirtyFirstPassAfterItsLastBeacon)
{
    Server_List List;
    Deliver_Beacon(List, "quiet", 1, 8, "192.168.1.20");
    for (int Pass = 1; Pass <= 30; ++Pass)
    {
        List.expire_pass();
        ASSERT_EQ(List.count(), 1) << "gone after pass " << Pass;
    }
    List.expire_pass();
    EXPECT_EQ(List.count(), 0);

    // A beacon in between starts the count again; the others expire around it.
    Deliver_Beacon(List, "a", 1, 8, "192.168.1.1");
    Deliver_Beacon(List, "b", 1, 8, "192.168.1.2");
    Deliver_Beacon(List, "c", 1, 8, "192.168.1.3");
    for (int Pass = 1; Pass <= 20; ++Pass)
    {
        List.expire_pass();
    }
    Deliver_Beacon(List, "b", 1, 8, "192.168.1.2");
    // With the 20 passes before, "a" and "c" reach 31 and go, while "b" has seen only 11 since its
    // second beacon. The two removed entries sit on either side of the one that stays, so removal
    // must not skip or drop a neighbour.
    for (int Pass = 1; Pass <= 11; ++Pass)
    {
        List.expire_pass();
    }
    EXPECT_EQ(Names(List.sorted_copy(0, Server_List::Unsorted)), std::vector<std::string>{"b"});
}

// The comparison is strict, as sorting needs: names that differ only in case are not less than
// each other in either direction. Where one name is the start of the other, the shorter comes
// first.
TEST(Server_ListTest, NamesCompareCaseInsensitivelyUnitByUnit)
{
    struct FCase
    {
        const char* Left;
        const char* Right;
        bool Less;
    };
    const FCase Cases[] = {
        {"alpha", "Beta", true},
        {"Beta", "alpha", false},
        {"ab", "abc", true},
        {"abc", "ab", false},
        {"ABC", "abc", false},
        {"abc", "ABC", false},
        {"", "a", true},
        {"", "", false},
        // '_' (0x5F) lies between the upper and the lower case letters: lowering decides.
        {"a_", "aB", true},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Server_List::Name_Less(Case.Left, Case.Right), Case.Less)
            << Case.Left << " < " << Case.Right;
    }
}

TEST(Server_ListTest, SortedCopies)
{
    struct FCase
    {
        int32 Mode;
        int32 Order;
        std::vector<std::string> Expected;
    };
    // Modes 0 and 7 both expect the order by name. No two servers tie on any key, so each
    // descending list is the exact reverse of the ascending one.
    const FCase Cases[] = {
        {0, Server_List::Unsorted, {"Beta", "abc", "alpha", "ab"}},
        {0, Server_List::Ascending, {"ab", "abc", "alpha", "Beta"}},
        {0, Server_List::Descending, {"Beta", "alpha", "abc", "ab"}},
        {7, Server_List::Ascending, {"ab", "abc", "alpha", "Beta"}},
        // Addresses compare as unsigned numbers: 200.x after 10.x.
        {Server_List::Sort_By_Address, Server_List::Ascending, {"abc", "alpha", "ab", "Beta"}},
        {Server_List::Sort_By_Address, Server_List::Descending, {"Beta", "ab", "alpha", "abc"}},
        // Players counts compare as signed numbers: -1 first.
        {Server_List::Sort_By_Players, Server_List::Ascending, {"alpha", "Beta", "ab", "abc"}},
        {Server_List::Sort_By_Players, Server_List::Descending, {"abc", "ab", "Beta", "alpha"}},
    };
    for (const FCase& Case : Cases)
    {
        // A fresh list for each case, since a sort in one case would otherwise change the arrival
        // order that the unsorted case relies on.
        Server_List List;
        Deliver_Beacon(List, "Beta", 2, 8, "200.0.0.1");
        Deliver_Beacon(List, "abc", 9, 8, "10.0.0.1");
        Deliver_Beacon(List, "alpha", -1, 8, "10.0.0.2");
        Deliver_Beacon(List, "ab", 5, 8, "192.168.0.1");
        EXPECT_EQ(Names(List.sorted_copy(Case.Mode, Case.Order)), Case.Expected)
            << "mode " << Case.Mode << " order " << Case.Order;
    }
}

TEST(Server_ListTest, SortingLeavesTheSharedListSorted)
{
    Server_List List;
    Deliver_Beacon(List, "c", 1, 8, "10.0.0.3");
    Deliver_Beacon(List, "a", 1, 8, "10.0.0.1");
    // The returned copy is ignored; the call is made for its effect on the stored order. The list
    // becomes a, c, and the later "b" is appended behind them instead of being sorted in.
    List.sorted_copy(0, Server_List::Ascending);
    Deliver_Beacon(List, "b", 1, 8, "10.0.0.2");
    EXPECT_EQ(Names(List.sorted_copy(0, Server_List::Unsorted)), (std::vector<std::string>{"a", "c", "b"}));

    Server_List Empty;
    EXPECT_TRUE(Empty.sorted_copy(0, Server_List::Descending).IsEmpty());
    Server_List One;
    Deliver_Beacon(One, "only", 1, 8, "10.0.0.1");
    EXPECT_EQ(Names(One.sorted_copy(0, Server_List::Descending)), std::vector<std::string>{"only"});
}

TEST(Server_ListTest, ClearEmptiesTheList)
{
    Server_List List;
    Deliver_Beacon(List, "a", 1, 8, "10.0.0.1");
    Deliver_Beacon(List, "b", 1, 8, "10.0.0.2");
    EXPECT_EQ(List.count(), 2);
    List.clear();
    EXPECT_EQ(List.count(), 0);
    // A cleared list takes beacons again, and a sender it held before counts as new.
    Deliver_Beacon(List, "a", 1, 8, "10.0.0.1");
    EXPECT_EQ(List.count(), 1);
}

TEST(Server_ListTest, AFullListMakesRoomByDroppingTheEntryHeardFromLongestAgo)
{
    Server_List List;
    // Turns an index into a distinct address by splitting it over the last two octets: 300 gives
    // 10.1.1.44.
    const auto Address = [](int32 Index)
    { return "10.1." + std::to_string(Index / 256) + "." + std::to_string(Index % 256); };
    for (int32 Index = 0; Index < Server_List::Max_Entries; ++Index)
    {
        Deliver_Beacon(List, "flood", 1, 8, Address(Index).c_str());
        // The two early passes set the ages apart: sender 0 ends at 2.8, sender 1 at 2.9 and the
        // others at 3.0. Without them all timers would be equal and nothing would single out the
        // oldest.
        if (Index == 0 || Index == 1)
        {
            List.expire_pass();
        }
    }
    // The first sender is heard again: the second is now the one heard from longest ago.
    Deliver_Beacon(List, "first again", 1, 8, Address(0).c_str());
    // A beacon from a listed sender must not push anyone out, even when the list is full.
    ASSERT_EQ(List.count(), Server_List::Max_Entries);

    Deliver_Beacon(List, "newcomer", 1, 8, "192.168.1.20");
    EXPECT_EQ(List.count(), Server_List::Max_Entries);
    const TArray<Server_Info> Servers = List.sorted_copy(0, Server_List::Unsorted);
    const auto Listed = [&Servers](const std::string& Sender)
    {
        return std::any_of(Servers.begin(), Servers.end(),
                           [&Sender](const Server_Info& Server)
                           { return Server.Address == FString(Sender); });
    };
    EXPECT_TRUE(Listed(Address(0)));
    // Sender 0 is back at 3.0, which leaves sender 1 with the lowest timer, so it alone makes
    // room.
    EXPECT_FALSE(Listed(Address(1)));
    EXPECT_TRUE(Listed(Address(2)));
    EXPECT_TRUE(Listed("192.168.1.20"));
    // The newcomer goes to the end and does not take over the slot of the dropped entry.
    EXPECT_EQ(Servers[Servers.Num() - 1].Name, FString("newcomer"));
}
