#pragma once
// What `kaz host` and `kaz join` print as the game goes: the kill feed, each match's scoreboard, and on
// the host the players coming and going.
// Player names come from other machines: they are shown escaped, so nothing acts on the terminal.

#include "Game/Lan/LanHostSession.h"
#include "Game/Match/KillFeed.h"
#include "Game/Match/Scoreboard.h"

void Print_Kill(const FKillFeedEntry& Entry);
void Print_Match_Ended(int32 Match, const FScoreboard& Board);

// "waiting for players (1/2)"
void Print_Waiting(int32 Present, int32 Wanted);
// "Bob joined (player 3, 10.77.0.2)"
void Print_Player_Joined(const FLanHostPlayer& Player);
// "Bob left", "Bob dropped (no answer for 10 s)", "Bob was kicked"
void Print_Player_Left(const FLanHostPlayer& Player, ELanLeave How, double Timeout_Seconds);
// "refused 10.77.0.9: Match is full !"
void Print_Refused(const FString& Address, const FString& Text);
