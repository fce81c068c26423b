#pragma once
// What `kaz host` and `kaz join` print as the game goes: the kill feed and each match's scoreboard.
// Player names come from other machines: they are shown escaped, so nothing acts on the terminal.

#include "Game/Match/KillFeed.h"
#include "Game/Match/Scoreboard.h"

void Print_Kill(const FKillFeedEntry& Entry);
void Print_Match_Ended(int32 Match, const FScoreboard& Board);
