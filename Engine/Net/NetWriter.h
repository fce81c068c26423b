#pragma once
// FNetWriter: builds the bytes of one network message. Every value is written little-endian with a fixed
// width, so the same values give the same bytes on every platform; FNetReader reads them back.
//
//   int32, uint32, float  4 bytes (a float by its bits)
//   uint16                2 bytes
//   uint8, bool           1 byte (a bool as 0 or 1)
//   FString, FName        int32 count of UTF-16 code units, then 2 bytes per unit
//   FVector, FRotator     3 floats (X Y Z; Pitch Yaw Roll)
//   FVector2D             2 floats
//   FQuat                 4 floats (X Y Z W)
//   FTransform            rotation (FQuat), translation, scale (FVector each)
//   FNetObjectId          uint32 (0 = no object)

#include "Core/Array.h"
#include "Core/Name.h"
#include "Core/String.h"
#include "Core/Transform.h"
#include "Core/Vector2D.h"
#include "Net/NetObjectId.h"

#include <bit>
#include <cstring>
#include <span>
#include <utility>

class FNetWriter
{
public:
    FNetWriter() = default;
    explicit FNetWriter(int32 ReserveBytes) { Bytes.reserve(static_cast<size_t>(ReserveBytes)); }
    // Writes into Storage's memory from the start, so that a buffer can serve message after message.
    explicit FNetWriter(TArray<uint8>&& Storage) : Bytes(std::move(Storage)) {}
    FNetWriter(const FNetWriter&) = default;
    FNetWriter& operator=(const FNetWriter&) = default;
    // A writer moved from is empty.
    FNetWriter(FNetWriter&& Other) noexcept
        : Bytes(std::move(Other.Bytes)), Length(std::exchange(Other.Length, 0))
    {
    }
    FNetWriter& operator=(FNetWriter&& Other) noexcept
    {
        Bytes = std::move(Other.Bytes);
        Length = std::exchange(Other.Length, 0);
        return *this;
    }

    void Write(uint8 Value) { *Grow(1) = Value; }
    void Write(bool Value) { *Grow(1) = Value ? 1 : 0; }
    void Write(uint16 Value)
    {
        uint8* Out = Grow(2);
        Out[0] = static_cast<uint8>(Value);
        Out[1] = static_cast<uint8>(Value >> 8);
    }
    void Write(int32 Value) { Write(static_cast<uint32>(Value)); }
    void Write(uint32 Value) { StoreUInt32(Grow(4), Value); }
    void Write(float Value) { Write(std::bit_cast<uint32>(Value)); }
    void Write(const FString& Value);
    // Without this a literal would convert to bool, not to FString.
    void Write(const char* Utf8) { Write(FString(Utf8)); }
    void Write(const FName& Value) { Write(Value.ToString()); }
    void Write(const FVector& Value) { WriteFloats<3>({Value.X, Value.Y, Value.Z}); }
    void Write(const FVector2D& Value) { WriteFloats<2>({Value.X, Value.Y}); }
    void Write(const FRotator& Value) { WriteFloats<3>({Value.Pitch, Value.Yaw, Value.Roll}); }
    void Write(const FQuat& Value) { WriteFloats<4>({Value.X, Value.Y, Value.Z, Value.W}); }
    void Write(const FTransform& Value)
    {
        Write(Value.Rotation);
        Write(Value.Translation);
        Write(Value.Scale3D);
    }
    void Write(FNetObjectId Value) { Write(Value.Value); }

    // Raw bytes, no length prefix.
    void WriteBytes(std::span<const uint8> Raw)
    {
        if (!Raw.empty())
        {
            std::memcpy(Grow(Raw.size()), Raw.data(), Raw.size());
        }
    }

    const TArray<uint8>& GetBytes() const
    {
        Bytes.resize(Length);
        return Bytes;
    }
    std::span<const uint8> GetView() const { return std::span<const uint8>(Bytes.data(), Length); }
    int32 Num() const { return static_cast<int32>(Length); }
    // Hands the bytes over and leaves the writer empty.
    TArray<uint8> TakeBytes()
    {
        Bytes.resize(Length);
        Length = 0;
        return std::move(Bytes);
    }
    void Reset() { Length = 0; }

    // Count more bytes at the end, to be filled in; the pointer is good until the next write.
    uint8* Grow(size_t Count)
    {
        if (Bytes.size() - Length < Count) [[unlikely]]
        {
            MakeRoom(Count);
        }
        uint8* Out = Bytes.data() + Length;
        Length += Count;
        return Out;
    }

    // Stores a 32-bit value at Out as the wire has it (least significant byte first).
    static void StoreUInt32(uint8* Out, uint32 Value)
    {
        if constexpr (std::endian::native == std::endian::little)
        {
            std::memcpy(Out, &Value, sizeof(Value));
        }
        else
        {
            Out[0] = static_cast<uint8>(Value);
            Out[1] = static_cast<uint8>(Value >> 8);
            Out[2] = static_cast<uint8>(Value >> 16);
            Out[3] = static_cast<uint8>(Value >> 24);
        }
    }

private:
    // Bytes holds the first Length bytes written and, past them, room already made for more (its elements
    // exist, so writing there is a plain store): a write checks the room and copies, and the buffer grows
    // (zeroing the new room once) only when the room runs out.
    void MakeRoom(size_t Count);

    template <size_t Count> void WriteFloats(const float (&Values)[Count])
    {
        uint8* Out = Grow(4 * Count);
        for (size_t Index = 0; Index < Count; ++Index)
        {
            StoreUInt32(Out + 4 * Index, std::bit_cast<uint32>(Values[Index]));
        }
    }

    // Mutable so that GetBytes can trim the room it keeps past the bytes written.
    mutable TArray<uint8> Bytes;
    size_t Length = 0;
};
