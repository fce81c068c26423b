#pragma once
// FNetReader: reads back what FNetWriter wrote, from bytes that came off the wire and so may be anything.
//
// Every read is checked against the end of the message before it touches a byte. The first failure leaves
// the reader failed: that read and every later one yield a default-constructed value and read nothing,
// so a caller reads a whole message and checks IsOk() once at the end. The failure's reason is kept and
// counted in the counters given, if any. A string's length prefix is checked (not negative, within the
// cap, within the bytes left) before anything is allocated for it.

#include "Core/Name.h"
#include "Core/String.h"
#include "Core/Transform.h"
#include "Core/Vector2D.h"
#include "Net/NetObjectId.h"
#include "Net/NetRejectCounters.h"

#include <bit>
#include <cstring>
#include <optional>
#include <span>

class FNetReader
{
public:
    // Longest string accepted by default, in UTF-16 code units.
    static constexpr int32 DefaultMaxStringLength = 16 * 1024;

    explicit FNetReader(std::span<const uint8> InBytes, FNetRejectCounters* InCounters = nullptr)
        : Bytes(InBytes), Counters(InCounters)
    {
    }

    void SetMaxStringLength(int32 Units) { MaxStringLength = Units; }

    bool Read(uint8& Value)
    {
        const uint8* Raw = TakeFixed(1);
        Value = Raw != nullptr ? Raw[0] : 0;
        return Raw != nullptr;
    }
    bool Read(bool& Value)
    {
        const uint8* Raw = TakeFixed(1);
        if (Raw != nullptr && Raw[0] <= 1)
        {
            Value = Raw[0] == 1;
            return true;
        }
        Value = false;
        if (Raw != nullptr)
        {
            Fail(ENetReject::InvalidBool);
        }
        return false;
    }
    bool Read(uint16& Value)
    {
        const uint8* Raw = TakeFixed(2);
        Value = Raw != nullptr ? static_cast<uint16>(Raw[0] | (Raw[1] << 8)) : uint16{0};
        return Raw != nullptr;
    }
    bool Read(uint32& Value)
    {
        const uint8* Raw = TakeFixed(4);
        Value = Raw != nullptr ? LoadUInt32(Raw) : 0;
        return Raw != nullptr;
    }
    bool Read(int32& Value)
    {
        uint32 Bits = 0;
        const bool bOk = Read(Bits);
        Value = static_cast<int32>(Bits);
        return bOk;
    }
    bool Read(float& Value)
    {
        uint32 Bits = 0;
        const bool bOk = Read(Bits);
        Value = std::bit_cast<float>(Bits);
        return bOk;
    }
    bool Read(FString& Value);
    bool Read(FName& Value);
    bool Read(FVector& Value)
    {
        const uint8* Raw = TakeFixed(12);
        Value = Raw != nullptr ? LoadVector(Raw) : FVector::ZeroVector;
        return Raw != nullptr;
    }
    bool Read(FVector2D& Value)
    {
        const uint8* Raw = TakeFixed(8);
        Value = Raw != nullptr ? FVector2D(LoadFloat(Raw), LoadFloat(Raw + 4)) : FVector2D::ZeroVector;
        return Raw != nullptr;
    }
    bool Read(FRotator& Value)
    {
        const uint8* Raw = TakeFixed(12);
        Value = Raw != nullptr ? FRotator(LoadFloat(Raw), LoadFloat(Raw + 4), LoadFloat(Raw + 8))
                               : FRotator::ZeroRotator;
        return Raw != nullptr;
    }
    bool Read(FQuat& Value)
    {
        const uint8* Raw = TakeFixed(16);
        Value = Raw != nullptr ? LoadQuat(Raw) : FQuat::Identity;
        return Raw != nullptr;
    }
    bool Read(FTransform& Value);
    bool Read(FNetObjectId& Value) { return Read(Value.Value); }

    // The value read, or a default one once the reader has failed.
    template <typename T> T Read()
    {
        T Value{};
        Read(Value);
        return Value;
    }

    // Count raw bytes, viewed in place; empty once failed.
    std::span<const uint8> ReadBytes(int32 Count)
    {
        if (Count < 0)
        {
            Fail(ENetReject::NegativeLength);
            return {};
        }
        const uint8* Raw = TakeFixed(static_cast<size_t>(Count));
        return Raw != nullptr ? std::span<const uint8>(Raw, static_cast<size_t>(Count))
                              : std::span<const uint8>();
    }
    // Everything not read yet.
    std::span<const uint8> ReadRemaining() { return ReadBytes(Error ? 0 : GetRemaining()); }

    // Fails the reader (TrailingBytes) unless every byte has been read; true when the message was whole.
    bool CheckAtEnd()
    {
        if (IsOk() && !AtEnd())
        {
            Fail(ENetReject::TrailingBytes);
        }
        return IsOk();
    }

    bool IsOk() const { return !Error.has_value(); }
    bool HasFailed() const { return Error.has_value(); }
    // Why the reader failed, if it did.
    std::optional<ENetReject> GetError() const { return Error; }
    int32 GetRemaining() const { return static_cast<int32>(Bytes.size() - Position); }
    bool AtEnd() const { return Position == Bytes.size(); }

    // Fails the reader for a reason the caller found (a value out of range, an unknown message kind).
    void Fail(ENetReject Reason);

private:
    // The next Count bytes, or nullptr (and the reader failed) when they are not all there.
    const uint8* Take(size_t Count);
    // Take for a value of fixed width: one check of the bytes left, the failing case out of line.
    const uint8* TakeFixed(size_t Count)
    {
        if (!Error && Bytes.size() - Position >= Count) [[likely]]
        {
            const uint8* Start = Bytes.data() + Position;
            Position += Count;
            return Start;
        }
        return Take(Count);
    }
    // Little-endian values from the wire, at any alignment.
    static uint32 LoadUInt32(const uint8* Raw)
    {
        if constexpr (std::endian::native == std::endian::little)
        {
            uint32 Value;
            std::memcpy(&Value, Raw, sizeof(Value));
            return Value;
        }
        else
        {
            return static_cast<uint32>(Raw[0]) | static_cast<uint32>(Raw[1]) << 8 |
                   static_cast<uint32>(Raw[2]) << 16 | static_cast<uint32>(Raw[3]) << 24;
        }
    }
    static float LoadFloat(const uint8* Raw) { return std::bit_cast<float>(LoadUInt32(Raw)); }
    static FVector LoadVector(const uint8* Raw)
    {
        return FVector(LoadFloat(Raw), LoadFloat(Raw + 4), LoadFloat(Raw + 8));
    }
    static FQuat LoadQuat(const uint8* Raw)
    {
        return FQuat(LoadFloat(Raw), LoadFloat(Raw + 4), LoadFloat(Raw + 8), LoadFloat(Raw + 12));
    }

    std::span<const uint8> Bytes;
    size_t Position = 0;
    FNetRejectCounters* Counters = nullptr;
    int32 MaxStringLength = DefaultMaxStringLength;
    std::optional<ENetReject> Error;
};
