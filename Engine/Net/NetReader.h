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

    bool Read(uint8& Value);
    bool Read(bool& Value);
    bool Read(uint32& Value)
    {
        if (Error || Bytes.size() - Position < 4)
        {
            Value = 0;
            return Take(4) != nullptr; // fails the reader, unless it already had
        }
        const uint8* Raw = Bytes.data() + Position;
        Position += 4;
        Value = static_cast<uint32>(Raw[0]) | static_cast<uint32>(Raw[1]) << 8 |
                static_cast<uint32>(Raw[2]) << 16 | static_cast<uint32>(Raw[3]) << 24;
        return true;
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
    bool Read(FVector& Value);
    bool Read(FVector2D& Value);
    bool Read(FRotator& Value);
    bool Read(FQuat& Value);
    bool Read(FTransform& Value);
    bool Read(FNetObjectId& Value);

    // The value read, or a default one once the reader has failed.
    template <typename T> T Read()
    {
        T Value{};
        Read(Value);
        return Value;
    }

    // Count raw bytes, viewed in place; empty once failed.
    std::span<const uint8> ReadBytes(int32 Count);
    // Everything not read yet.
    std::span<const uint8> ReadRemaining();

    // Fails the reader (TrailingBytes) unless every byte has been read; true when the message was whole.
    bool CheckAtEnd();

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

    std::span<const uint8> Bytes;
    size_t Position = 0;
    FNetRejectCounters* Counters = nullptr;
    int32 MaxStringLength = DefaultMaxStringLength;
    std::optional<ENetReject> Error;
};
