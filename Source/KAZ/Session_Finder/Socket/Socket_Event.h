#pragma once
// Which network events an Async_Socket waits for: a one-byte bit set. Bits 0x10, 0x20 and 0x40 mean
// nothing and are ignored.

#include "Core/Types.h"

namespace Socket_Event
{
inline constexpr uint8 Read = 0x01;
inline constexpr uint8 Accept = 0x02;
inline constexpr uint8 Write = 0x04;
inline constexpr uint8 Connect = 0x08;
inline constexpr uint8 Close = 0x80;
} // namespace Socket_Event
