/*
 * Pins down the packet format and the limits on reading it. A packet opens with a six-byte header
 * whose first four bytes hold the total length, header included, in little-endian order; int32
 * values and length-prefixed strings follow. Writes append at the end and grow the buffer, while
 * reads advance a separate cursor that starts at the payload. Reads stop at the smaller of the
 * header's length and the bytes really received, and one failed read makes the later ones fail
 * until a new receive resets the packet.
 */
#include "Session_Finder/Socket/Packet.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> Int32_Bytes(int32_t Value)
{
    // Going through unsigned keeps the shifts well defined for negative values and independent of
    // the host's byte order: -2 becomes FE FF FF FF.
    const auto Bits = static_cast<uint32_t>(Value);
    return {static_cast<uint8_t>(Bits), static_cast<uint8_t>(Bits >> 8), static_cast<uint8_t>(Bits >> 16),
            static_cast<uint8_t>(Bits >> 24)};
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> Parts)
{
    std::vector<uint8_t> All;
    for (const auto& Part : Parts)
    {
        All.insert(All.end(), Part.begin(), Part.end());
    }
    return All;
}

// A packet as the auditor's socket leaves it: room reserved for Reserved bytes, Bytes received.
void Receive_Into(Packet& Into, const std::vector<uint8_t>& Bytes, int32_t Reserved)
{
    uint8* Buffer = Into.reserve_for_receive(Reserved);
    // Bytes beyond the reserved room are dropped, as with a datagram too long for its buffer; a
    // test below passes 14 bytes with room for 10 to get a packet cut short.
    const size_t Received = std::min<size_t>(Bytes.size(), static_cast<size_t>(Reserved));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (Received > 0)
    {
        std::memcpy(Buffer, Bytes.data(), Received);
    }
    Into.set_received(static_cast<int32>(Received));
}

std::vector<uint8_t> Message_Bytes(const Packet& Message)
{
    return {Message.data(), Message.data() + Message.length()};
}
} // namespace

TEST(PacketTest, CapacityRoundsUpToAPowerOfTwo)
{
    // Powers of two stay as they are, others go up to the next one, and everything below 1 gives
    // 1, INT_MIN included.
    const std::pair<int32, int32> Cases[] = {{INT_MIN, 1}, {-3, 1},  {0, 1},   {1, 1},      {2, 2},
                                             {3, 4},       {16, 16}, {17, 32}, {1000, 1024}};
    for (const auto& [Requested, Expected] : Cases)
    {
        EXPECT_EQ(Packet::Round_Up_To_Power_Of_Two(Requested), Expected) << Requested;
    }
}

TEST(PacketTest, ANewPacketHoldsOnlyItsHeader)
{
    const Packet Sixteen(16);
    EXPECT_EQ(Sixteen.capacity(), 16);
    EXPECT_EQ(Sixteen.length(), 6);
    EXPECT_TRUE(Sixteen.ok());
    // The cursor counts from the payload, not from the start of the header, so 0 is the first byte
    // after the six.
    EXPECT_EQ(Sixteen.cursor(), 0);
    EXPECT_EQ(Message_Bytes(Sixteen), (std::vector<uint8_t>{6, 0, 0, 0, 0, 0}));

    // Capacities below the header's six bytes could not hold the length field.
    for (const int32 Tiny : {0, 1, 4, 6})
    {
        const Packet Small(Tiny);
        EXPECT_EQ(Small.capacity(), 8) << Tiny;
        EXPECT_EQ(Small.length(), 6) << Tiny;
    }
}

TEST(PacketTest, WritesAreLittleEndianAndGrowTheBuffer)
{
    Packet Message(16);
    Message.write_int32(-2);
    Message.write_string("hello");
    // 6 header + 4 int + 4 string length + 5 letters = 19, which no longer fits in 16 and doubles
    // the capacity to 32.
    EXPECT_EQ(Message.length(), 19);
    EXPECT_EQ(Message.capacity(), 32);
    EXPECT_EQ(
        Message_Bytes(Message),
        Concat({{19, 0, 0, 0, 0, 0}, {0xFE, 0xFF, 0xFF, 0xFF}, {5, 0, 0, 0}, {'h', 'e', 'l', 'l', 'o'}}));

    // An empty string is its zero length alone.
    Packet Empty(16);
    Empty.write_string("");
    EXPECT_EQ(Message_Bytes(Empty), Concat({{10, 0, 0, 0, 0, 0}, Int32_Bytes(0)}));
}

TEST(PacketTest, GrowthKeepsWhatWasWritten)
{
    // Starts at the smallest capacity, 8, so that the writes force the buffer to grow many times
    // over.
    Packet Message(1);
    const std::string Long(300, 'x');
    for (int32 Value = 0; Value < 50; ++Value)
    {
        // The factor spreads the values over several bytes, so a byte lost or shifted in a move
        // would show; the largest, 49000147, still fits an int32.
        Message.write_int32(Value * 1000003);
    }
    Message.write_string(Long);
    EXPECT_EQ(Message.length(), 6 + 50 * 4 + 4 + 300);
    // The 510 bytes written just fit in 512.
    EXPECT_EQ(Message.capacity(), 512);
    for (int32 Value = 0; Value < 50; ++Value)
    {
        EXPECT_EQ(Message.read_int32(), Value * 1000003);
    }
    EXPECT_EQ(Message.read_string(), Long);
    EXPECT_TRUE(Message.ok());
}

TEST(PacketTest, AReadPastTheEndFailsAndLaterReadsFailToo)
{
    Packet Message(16);
    Message.write_bytes("abc", 3);
    EXPECT_EQ(Message.read_int32(), 0);
    EXPECT_FALSE(Message.ok());

    // Seven payload bytes are now there, enough for an int32, yet the read must still give 0: the
    // earlier failure sticks even when more data is written.
    Message.write_int32(7);
    EXPECT_EQ(Message.read_int32(), 0);
    EXPECT_EQ(Message.read_string(), "");
    EXPECT_FALSE(Message.ok());
}

TEST(PacketTest, StringLengths)
{
    // A length larger than the bytes that follow fails the read.
    Packet Short(16);
    Short.write_int32(4);
    Short.write_bytes("abc", 3);
    EXPECT_EQ(Short.read_string(), "");
    EXPECT_FALSE(Short.ok());

    // A zero length is an empty string and no failure; a failure before it stays.
    Packet Zero(16);
    Zero.write_int32(0);
    Zero.write_int32(9);
    // A failed read returns the empty string too, so ok() is what tells the two apart. The four
    // length bytes are consumed, which is why the next read finds the 9.
    EXPECT_EQ(Zero.read_string(), "");
    EXPECT_TRUE(Zero.ok());
    EXPECT_EQ(Zero.read_int32(), 9);
}

TEST(PacketTest, AReceivedDatagramIsReadOnlyUpToTheBytesReceived)
{
    // The header claims 14 bytes, only 12 arrived: the second int32 is not there.
    Packet Message(16);
    // 6 header bytes, 4 for the first value and 2 of the second make the 12.
    Receive_Into(Message, Concat({{14, 0, 0, 0, 0, 0}, Int32_Bytes(5), {1, 2}}), 12);
    EXPECT_EQ(Message.readable_length(), 12);
    EXPECT_EQ(Message.read_int32(), 5);
    EXPECT_EQ(Message.read_int32(), 0);
    EXPECT_FALSE(Message.ok());

    // A new receive starts over: cursor at the payload, a good read again.
    Receive_Into(Message, Concat({{10, 0, 0, 0, 0, 0}, Int32_Bytes(8)}), 10);
    EXPECT_TRUE(Message.ok());
    EXPECT_EQ(Message.read_int32(), 8);
}

TEST(PacketTest, HostileLengthsNeverReachPastTheReceivedBytes)
{
    struct FCase
    {
        const char* What;
        std::vector<uint8_t> Datagram;
        std::string Expected_String;
        int32 Expected_Int;
        bool Expected_Ok;
    };
    const std::vector<uint8_t> Abc = {'a', 'b', 'c'};
    // A full datagram here is 6 + 4 + 3 + 4 = 17 bytes. The trailing 42 stands in some failing
    // cases to show that it is not read once the string has failed. A header length that is too
    // large is cut to the bytes received and the read succeeds; one of 12 ends a byte before the
    // string does, at 13, and fails it.
    const FCase Cases[] = {
        {"well formed", Concat({{17, 0, 0, 0, 0, 0}, Int32_Bytes(3), Abc, Int32_Bytes(42)}), "abc", 42, true},
        {"negative string length", Concat({{17, 0, 0, 0, 0, 0}, Int32_Bytes(-1), Abc, Int32_Bytes(42)}), "",
         0, false},
        {"most negative string length", Concat({{17, 0, 0, 0, 0, 0}, Int32_Bytes(INT_MIN), Abc}), "", 0,
         false},
        {"huge string length", Concat({{17, 0, 0, 0, 0, 0}, Int32_Bytes(INT_MAX), Abc, Int32_Bytes(42)}), "",
         0, false},
        // Cursor plus length would wrap round in 32 bits.
        {"string length that wraps", Concat({{17, 0, 0, 0, 0, 0}, Int32_Bytes(INT_MAX - 5), Abc}), "", 0,
         false},
        {"header length negative", Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}, Int32_Bytes(3), Abc}), "", 0,
         false},
        {"header length most negative", Concat({{0, 0, 0, 0x80, 0, 0}, Int32_Bytes(3), Abc}), "", 0, false},
        {"header length zero", Concat({{0, 0, 0, 0, 0, 0}, Int32_Bytes(3), Abc}), "", 0, false},
        {"header length huge", Concat({{0xFF, 0xFF, 0xFF, 0x7F, 0, 0}, Int32_Bytes(3), Abc, Int32_Bytes(42)}),
         "abc", 42, true},
        {"header length past the string", Concat({{12, 0, 0, 0, 0, 0}, Int32_Bytes(3), Abc}), "", 0, false},
        {"nothing but a header", {6, 0, 0, 0, 0, 0}, "", 0, false},
        {"shorter than a header", {6, 0}, "", 0, false},
        {"empty", {}, "", 0, false},
    };
    for (const FCase& Case : Cases)
    {
        Packet Message(16);
        Receive_Into(Message, Case.Datagram, static_cast<int32_t>(Case.Datagram.size()));
        EXPECT_EQ(Message.read_string(), Case.Expected_String) << Case.What;
        EXPECT_EQ(Message.read_int32(), Case.Expected_Int) << Case.What;
        EXPECT_EQ(Message.ok(), Case.Expected_Ok) << Case.What;
    }
}

TEST(PacketTest, CopyAssignmentIsDeep)
{
    Packet Source(16);
    Source.write_string("first");
    Source.write_int32(1);
    // The target's own capacity of 64 must give way to the source's: 32 after growth, with an
    // initial capacity of 16.
    Packet Copy(64);
    Copy = Source;
    EXPECT_EQ(Copy.capacity(), Source.capacity());
    EXPECT_EQ(Copy.initial_capacity(), Source.initial_capacity());
    EXPECT_NE(Copy.data(), Source.data());

    // The source grows from 19 to 23 bytes within its 32, so it writes in place; a shared buffer
    // would show up in the copy's length or in its third read.
    Source.write_int32(2);
    EXPECT_EQ(Copy.length(), 19);
    EXPECT_EQ(Copy.read_string(), "first");
    EXPECT_EQ(Copy.read_int32(), 1);
    EXPECT_EQ(Copy.read_int32(), 0);

    // The received-bytes limit travels with the copy.
    Packet Received(16);
    // The header claims 14 bytes but 10 count as received, so just the first value may be read. A
    // copy that took over the header alone would allow the second.
    Receive_Into(Received, Concat({{14, 0, 0, 0, 0, 0}, Int32_Bytes(5), Int32_Bytes(6)}), 10);
    Packet Received_Copy(16);
    Received_Copy = Received;
    EXPECT_EQ(Received_Copy.read_int32(), 5);
    EXPECT_EQ(Received_Copy.read_int32(), 0);
}
