#pragma once
// A growable message buffer: a 6-byte header (the message's total length as a little-endian int32, then
// two reserved bytes), the payload, and a read cursor over the payload. Integers are little-endian on
// every host.
//
// Reads never leave the message: for a received packet the message ends at the smaller of the header's
// length field and the number of bytes actually received, whatever the length fields claim.

#include "Core/Types.h"

#include <memory>
#include <string>
#include <string_view>

class Packet
{
public:
    static constexpr int32 Header_Size = 6;

    // Capacity: the smallest power of two that is at least Initial_Capacity and that holds the header.
    explicit Packet(int32 Initial_Capacity = 16);
    Packet(const Packet& Other);
    Packet& operator=(const Packet& Other);
    Packet(Packet&&) = delete;
    Packet& operator=(Packet&&) = delete;

    // The smallest power of two at least Value (1 for 0 and 1, and for anything negative).
    static int32 Round_Up_To_Power_Of_Two(int32 Value);

    void write_int32(int32 Value);
    void write_bytes(const void* Bytes, int32 Count);
    // The byte count as an int32, then the bytes (no terminator).
    void write_string(std::string_view Bytes);

    // 0 and a cleared ok flag when the four bytes are not all within the message.
    int32 read_int32();
    // The empty string and a cleared ok flag when the length prefix or the bytes it claims are not all
    // within the message; a zero length gives the empty string and leaves ok as it was.
    std::string read_string();

    // Prepares the buffer to receive Count bytes (its old content is not kept) and returns where to put
    // them. Then call set_received with the number of bytes the receive call gave.
    uint8* reserve_for_receive(int32 Count);
    void set_received(int32 Bytes_Received);
    void set_cursor(int32 Cursor) { Read_Cursor = Cursor; }

    bool ok() const { return Ok; }
    int32 cursor() const { return Read_Cursor; }
    int32 capacity() const { return Capacity; }
    int32 initial_capacity() const { return Initial_Capacity; }
    // The header's length field, as stored (for a received packet it is whatever the sender wrote).
    int32 length() const;
    // The number of bytes that reads may use, counted from the start of the header.
    int32 readable_length() const;
    const uint8* data() const { return Data.get(); }

private:
    void set_length(int32 Length);
    void grow_to(int64 Required, bool Keep_Content);
    // Whether Count bytes at payload offset Read_Cursor lie within the message.
    bool within_message(int64 Count) const;

    bool Ok = true;
    int32 Read_Cursor = 0;
    std::unique_ptr<uint8[]> Data;
    int32 Capacity = 0;
    int32 Initial_Capacity = 0;
    // Bytes received, or -1 for a packet being built.
    int32 Receive_Limit = -1;
};
