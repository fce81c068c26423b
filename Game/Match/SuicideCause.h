#pragma once
// What ended a ship that nobody shot down, read on the server from the victim's player state and ship
// as the death is announced (the match rules announce it in the same update that killed the ship):
// a ship that stayed outside the arena past its grace is still outside, its out-of-bounds flag already
// cleared by the rules; a ship that suffocated has no oxygen left.

#include "Game/Match/KillFeed.h"

class UWorld;

ESuicideCause FindSuicideCause(const UWorld& ServerWorld, int32 VictimId);
