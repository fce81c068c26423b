#pragma once
// The states of a match, in the order a map goes through them. Only the game mode moves between them
// (AGameMode::SetMatchState); the game state carries the current one to every machine.

#include "Core/Types.h"

namespace MatchState
{
enum Type : uint8
{
    // The map is loading; nothing plays yet.
    EnteringMap,
    // Play has begun; players are admitted, pawns are not spawned yet.
    WaitingToStart,
    // The match runs; every player has a pawn.
    InProgress,
    // The match is over; the map stays until it is left.
    WaitingPostMatch,
    // The server is travelling away from the map.
    LeavingMap,
};

// "EnteringMap", "WaitingToStart", ...; "Unknown" for a value outside the list.
const char* GetName(Type State);
} // namespace MatchState
