#pragma once
// The replication layer's wire format, byte for byte. NetMessages.h writes and reads exactly this; a test
// encodes a message of every kind and compares it with these layouts.
//
// Values (FNetWriter): every number little-endian, at any alignment.
//   uint8, bool        1 byte (a bool as 0 or 1)
//   uint16             2 bytes
//   uint32, int32      4 bytes; float 4 bytes, its IEEE-754 bits
//   id                 uint32, a replicated actor's network id (0 = none); ids are never reused within a
//                      world, so they may pass 16 bits in a long match
//   FString, FName     int32 count of UTF-16 code units, then 2 bytes per unit (low byte first); a reader
//                      takes at most 16384 units
//   FVector, FRotator  3 floats (X Y Z; Pitch Yaw Roll), 12 bytes
//
// A message (one transport datagram or reliable packet):
//   uint16 epoch       the number of the server's world it belongs to: it grows with each world the server
//                      leaves, so that traffic of a world left behind is recognised
//   items              until the message's end
//
// An item:
//   uint8 kind         ENetItem below
//   uint8 length       the body's length when below 255; 255 when a uint32 length follows
//   [uint32 length]    only after a 255
//   body               length bytes, laid out by kind:
//
//   kind  item        direction          body
//   1     Hello       client -> server   FString options (the URL options the client joins with)
//   2     Welcome     server -> client   FString map URL, uint16 epoch of that map's world
//   3     Refused     server -> client   FString text
//   4     Join        client -> server   FString options
//   5     Joined      server -> client   (empty)
//   6     Travel      server -> client   FString URL, uint16 epoch of the new world
//   7     Spawn       server -> client   id, FString class name, bool startup (a map actor, matched by
//                                        name), FName name, FVector location, FRotator rotation,
//                                        uint8 role (ENetRole: 1 simulated, 2 autonomous)
//   8     Properties  server -> client   id, bool initial, uint16 count, then count times:
//                                        uint16 property index, the property's value (as its type writes
//                                        it); index 0xFFFF (MovementPropertyIndex) is the actor's place:
//                                        FVector location, FRotator rotation
//   9     Role        server -> client   id, uint8 role
//   10    Destroy     server -> client   id
//   11    Call        both ways          id, uint32 call id (the declared call's hash), then the call's
//                                        arguments in order, each as its type writes it
//
// Which items a connection takes in which state is the table of NetConnectionState.h.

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

// The property index of the actor's place; property indices of a class stay below it.
inline constexpr uint16 MovementPropertyIndex = 0xFFFF;
