#pragma once
// Counts of input turned away, per reason. Anything that comes off the wire is checked at run time and,
// when it fails, dropped and counted here: never asserted, never trusted.

#include "Core/Types.h"

#include <array>

enum class ENetReject : uint8
{
    // A read asked for more bytes than the message holds.
    PastEnd,
    // A length prefix below zero.
    NegativeLength,
    // A length prefix above the reader's cap.
    OversizedLength,
    // A length prefix that runs past the end of the message.
    LengthPastEnd,
    // A boolean byte other than 0 or 1.
    InvalidBool,
    // Bytes left over after a message that should have ended.
    TrailingBytes,
    // A message larger than the transport carries.
    OversizedMessage,
    // A message on a channel that does not exist.
    UnknownChannel,
    // A connection attempt that does not speak this protocol.
    ForeignProtocol,
    // A copy of a message already delivered (the link duplicated it).
    DuplicateMessage,
    // An unreliable message too old to tell apart from a duplicate.
    StaleMessage,
    Count
};

struct FNetRejectCounters
{
    std::array<uint64, static_cast<size_t>(ENetReject::Count)> Counts{};

    void Add(ENetReject Reason) { ++Counts[static_cast<size_t>(Reason)]; }
    uint64 Get(ENetReject Reason) const { return Counts[static_cast<size_t>(Reason)]; }
    uint64 Total() const;
};
