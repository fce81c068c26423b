#pragma once
// FNetObjectId: how an object reference crosses the network. The server hands each replicated object an
// id; 0 names no object. Turning an id back into an object is the replication layer's business: an id it
// does not know reads as no object.

#include "Core/Types.h"

struct FNetObjectId
{
    uint32 Value = 0;

    constexpr FNetObjectId() = default;
    explicit constexpr FNetObjectId(uint32 InValue) : Value(InValue) {}

    static const FNetObjectId None;

    constexpr bool IsNone() const { return Value == 0; }
    constexpr bool operator==(const FNetObjectId&) const = default;
    constexpr auto operator<=>(const FNetObjectId&) const = default;
};

inline constexpr FNetObjectId FNetObjectId::None{};
