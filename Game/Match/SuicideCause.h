#pragma once
// What ended a ship that nobody shot down, read as the death is announced (the match rules announce it in
// the same update that killed the ship). On the server, from the victim's player state and ship: a ship
// that stayed outside the arena past its grace is still outside, its out-of-bounds flag already cleared
// by the rules; a ship that suffocated has no oxygen left. On a client, from the victim's record as the
// server last sent it (see SuicideCause.cpp), so that every machine tells the same cause.

#include "Game/Match/KillFeed.h"

class UWorld;

ESuicideCause FindSuicideCause(const UWorld& World, int32 VictimId);
