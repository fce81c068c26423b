#pragma once
// FNetWriter: builds the bytes of one network message. Every value is written little-endian with a fixed
// width, so the same values give the same bytes on every platform; FNetReader reads them back.
//
//   int32, uint32, float  4 bytes (a float by its bits)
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
#include <initializer_list>
#include <span>

class FNetWriter
{
public:
    FNetWriter() = default;
    explicit FNetWriter(int32 ReserveBytes) { Bytes.reserve(static_cast<size_t>(ReserveBytes)); }
    // Writes into Storage's memory from the start, so that a buffer can serve message after message.
    explicit FNetWriter(TArray<uint8>&& Storage) : Bytes(std::move(Storage)) { Bytes.clear(); }

    void Write(uint8 Value) { Bytes.push_back(Value); }
    void Write(bool Value) { Bytes.push_back(Value ? 1 : 0); }
    void Write(int32 Value) { Write(static_cast<uint32>(Value)); }
    void Write(uint32 Value) { StoreUInt32(Grow(4), Value); }
    void Write(float Value) { Write(std::bit_cast<uint32>(Value)); }
    void Write(const FString& Value);
    // Without this a literal would convert to bool, not to FString.
    void Write(const char* Utf8) { Write(FString(Utf8)); }
    void Write(const FName& Value) { Write(Value.ToString()); }
    void Write(const FVector& Value) { StoreFloats(Grow(12), {Value.X, Value.Y, Value.Z}); }
    void Write(const FVector2D& Value) { StoreFloats(Grow(8), {Value.X, Value.Y}); }
    void Write(const FRotator& Value) { StoreFloats(Grow(12), {Value.Pitch, Value.Yaw, Value.Roll}); }
    void Write(const FQuat& Value) { StoreFloats(Grow(16), {Value.X, Value.Y, Value.Z, Value.W}); }
    void Write(const FTransform& Value)
    {
        Write(Value.Rotation);
        Write(Value.Translation);
        Write(Value.Scale3D);
    }
    void Write(FNetObjectId Value) { Write(Value.Value); }

    // Raw bytes, no length prefix.
    void WriteBytes(std::span<const uint8> Raw) { Bytes.insert(Bytes.end(), Raw.begin(), Raw.end()); }

    const TArray<uint8>& GetBytes() const { return Bytes; }
    std::span<const uint8> GetView() const { return Bytes; }
    int32 Num() const { return Bytes.Num(); }
    // Hands the bytes over and leaves the writer empty.
    TArray<uint8> TakeBytes() { return std::move(Bytes); }
    void Reset() { Bytes.clear(); }

    // Count more bytes at the end (zero), to be filled in; the pointer is good until the next write.
    uint8* Grow(size_t Count)
    {
        const size_t Start = Bytes.size();
        Bytes.resize(Start + Count);
        return Bytes.data() + Start;
    }

private:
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
    static void StoreFloats(uint8* Out, std::initializer_list<float> Values)
    {
        for (const float Value : Values)
        {
            StoreUInt32(Out, std::bit_cast<uint32>(Value));
            Out += 4;
        }
    }

    TArray<uint8> Bytes;
};
