/*
 * Holds one message, header then payload, in a buffer that grows as fields are written. The total
 * length lives in the buffer's first four bytes, so writes append at that length, and a received
 * datagram brings its own value for it. Reads use a separate cursor counted from the end of the
 * header and stop at the smallest of that length, the bytes received and the capacity. The first
 * read that does not fit clears Ok, which makes the following reads give 0 or empty too.
 */
#include "Session_Finder/Socket/Packet.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace
{
// Capacities stop doubling here; no message of this protocol comes near it.
constexpr int32 Largest_Capacity = 1 << 30;

// Shifts give little-endian bytes whatever the host's own order: 258 is stored as 2, 1, 0, 0.
void Store_Int32(uint8* Where, int32 Value)
{
    const auto Bits = static_cast<uint32>(Value);
    Where[0] = static_cast<uint8>(Bits);
    Where[1] = static_cast<uint8>(Bits >> 8);
    Where[2] = static_cast<uint8>(Bits >> 16);
    Where[3] = static_cast<uint8>(Bits >> 24);
}

int32 Load_Int32(const uint8* Where)
{
    // Each byte is widened first, since a uint8 would promote to int and a high byte shifted by 24
    // could overflow it.
    const uint32 Bits = static_cast<uint32>(Where[0]) | (static_cast<uint32>(Where[1]) << 8) |
                        (static_cast<uint32>(Where[2]) << 16) | (static_cast<uint32>(Where[3]) << 24);
    return static_cast<int32>(Bits);
}
} // namespace

int32 Packet::Round_Up_To_Power_Of_Two(int32 Value)
{
    int32 Result = 1;
    // The second test ends the doubling before int32 could overflow. 16 stays 16, 17 becomes 32.
    while (Result < Value && Result < Largest_Capacity)
    {
        Result *= 2;
    }
    return Result;
}

Packet::Packet(int32 Requested_Capacity)
{
    // A buffer smaller than the header could not hold the length field written just below.
    Initial_Capacity = Round_Up_To_Power_Of_Two(std::max(Requested_Capacity, Header_Size));
    Capacity = Initial_Capacity;
    Data = std::make_unique<uint8[]>(static_cast<size_t>(Capacity));
    // The length counts the header, so the first write lands right behind it.
    set_length(Header_Size);
}

Packet::Packet(const Packet& Other)
{
    *this = Other;
}

Packet& Packet::operator=(const Packet& Other)
{
    if (this == &Other)
    {
        return *this;
    }
    Ok = Other.Ok;
    Read_Cursor = Other.Read_Cursor;
    Capacity = Other.Capacity;
    Initial_Capacity = Other.Initial_Capacity;
    Receive_Limit = Other.Receive_Limit;
    // The copy gets a buffer of its own, so later writes to one packet leave the other alone.
    Data = std::make_unique<uint8[]>(static_cast<size_t>(Capacity));
    std::memcpy(Data.get(), Other.Data.get(), static_cast<size_t>(Capacity));
    return *this;
}

int32 Packet::length() const
{
    return Load_Int32(Data.get());
}

void Packet::set_length(int32 Length)
{
    Store_Int32(Data.get(), Length);
}

int32 Packet::readable_length() const
{
    int32 Limit = length();
    // A negative limit sets no bound, as for a packet that is only written.
    if (Receive_Limit >= 0)
    {
        Limit = std::min(Limit, Receive_Limit);
    }
    return std::clamp(Limit, 0, Capacity);
}

void Packet::grow_to(int64 Required, bool Keep_Content)
{
    assert(Required <= Largest_Capacity);
    if (Required <= Capacity)
    {
        return;
    }
    // Doubling in 64 bits cannot overflow here: a capacity of 16 with 34 bytes required goes to
    // 32, then 64.
    int64 New_Capacity = Capacity;
    while (New_Capacity < Required)
    {
        New_Capacity *= 2;
    }
    auto New_Data = std::make_unique<uint8[]>(static_cast<size_t>(New_Capacity));
    if (Keep_Content)
    {
        // The length field may hold a value that came with a datagram, so it is clamped to what
        // the old buffer really has.
        std::memcpy(New_Data.get(), Data.get(), static_cast<size_t>(std::clamp(length(), 0, Capacity)));
    }
    Data = std::move(New_Data);
    Capacity = static_cast<int32>(New_Capacity);
}

void Packet::write_int32(int32 Value)
{
    const int32 Length = length();
    grow_to(static_cast<int64>(Length) + 4, true);
    // Data is fetched after grow_to, which may have replaced the buffer.
    Store_Int32(Data.get() + Length, Value);
    set_length(Length + 4);
}

void Packet::write_bytes(const void* Bytes, int32 Count)
{
    assert(Count >= 0);
    const int32 Length = length();
    grow_to(static_cast<int64>(Length) + Count, true);
    if (Count > 0)
    {
        std::memcpy(Data.get() + Length, Bytes, static_cast<size_t>(Count));
    }
    set_length(Length + Count);
}

void Packet::write_string(std::string_view Bytes)
{
    assert(Bytes.size() <= static_cast<size_t>(Largest_Capacity));
    const auto Count = static_cast<int32>(Bytes.size());
    // The count is written for an empty string too, so the reader always finds its four bytes.
    // "abc" adds 7 bytes in all.
    write_int32(Count);
    if (Count != 0)
    {
        write_bytes(Bytes.data(), Count);
    }
}

bool Packet::within_message(int64 Count) const
{
    // 64-bit arithmetic: a hostile length near INT32_MAX must not wrap round into a small sum.
    const int64 Start = static_cast<int64>(Header_Size) + Read_Cursor;
    // With the 6-byte header and the cursor at 4, reading 4 more bytes needs a readable length of
    // at least 14.
    return Count >= 0 && Read_Cursor >= 0 && Start + Count <= readable_length();
}

int32 Packet::read_int32()
{
    if (!Ok || !within_message(4))
    {
        Ok = false;
        return 0;
    }
    const int32 Value = Load_Int32(Data.get() + Header_Size + Read_Cursor);
    Read_Cursor += 4;
    return Value;
}

std::string Packet::read_string()
{
    const int32 Count = read_int32();
    // Covers both an empty string and a failed read of the count; Ok tells them apart.
    if (Count == 0)
    {
        return {};
    }
    // within_message also refuses a negative count, so the cast to size_t below does not turn one
    // into a huge size.
    if (!Ok || !within_message(Count))
    {
        Ok = false;
        return {};
    }
    std::string Bytes(reinterpret_cast<const char*>(Data.get() + Header_Size + Read_Cursor),
                      static_cast<size_t>(Count));
    Read_Cursor += Count;
    return Bytes;
}

uint8* Packet::reserve_for_receive(int32 Count)
{
    Count = std::clamp(Count, 0, Largest_Capacity);
    // The old message is about to be replaced, so growing need not copy it.
    grow_to(Count, false);
    // Even for a Count of 0 the length field fits, because the capacity is never below the header
    // size.
    set_length(Count);
    Read_Cursor = 0;
    Ok = true;
    // Nothing is readable until set_received says how many bytes arrived.
    Receive_Limit = 0;
    return Data.get();
}

void Packet::set_received(int32 Bytes_Received)
{
    // Keeps the real byte count apart from the length field: if the field says 1000 but 20 bytes
    // came, reads stop at 20.
    Receive_Limit = std::clamp(Bytes_Received, 0, Capacity);
}
