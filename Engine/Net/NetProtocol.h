#pragma once
// The replication layer's messages. A message is a uint16 world number (the epoch: it grows with each
// world the server binds, so that traffic of a world left behind is recognised), then items until its
// end; an item is its kind (uint8), its length (uint8, or 255 then uint32) and that many bytes:
//
//   Hello       client -> server   FString options
//   Welcome     server -> client   FString map URL, uint16 epoch
//   Refused     server -> client   FString text
//   Join        client -> server   FString options
//   Joined      server -> client   (nothing)
//   Travel      server -> client   FString URL, uint16 epoch
//   Spawn       server -> client   id, FString class, bool startup, FName name, FVector, FRotator, uint8 role
//   Properties  server -> client   id, bool initial, uint16 count, count x (uint16 index, value)
//   Role        server -> client   id, uint8 role
//   Destroy     server -> client   id
//   Call        both ways          id, uint32 call id, arguments
//
// Property index MovementPropertyIndex carries the actor's location and rotation (bReplicateMovement).

#include "Core/Types.h"

enum class ENetItem : uint8
{
    Hello = 1,
    Welcome,
    Refused,
    Join,
    Joined,
    Travel,
    Spawn,
    Properties,
    Role,
    Destroy,
    Call,
};

inline constexpr uint16 MovementPropertyIndex = 0xFFFF;
