/*
 * Prints kills and final scoreboards with the player names escaped. Both printers work on copies,
 * so the caller's entries keep the real names, and both flush, so lines show at once even through
 * a pipe.
 */
#include "Host_Join_Output.h"

#include "Terminal_Text.h"

#include <fmt/core.h>

#include <cstdio>

namespace
{
FString Escaped(const FString& Name)
{
    return FString::FromUtf8(Escape_For_Terminal(Name));
}
} // namespace

void Print_Kill(const FKillFeedEntry& Entry)
{
    FKillFeedEntry Shown = Entry;
    Shown.KillerName = Escaped(Entry.KillerName);
    Shown.VictimName = Escaped(Entry.VictimName);
    fmt::print("{}\n", FormatKillFeedLine(Shown));
    std::fflush(stdout);
}

void Print_Match_Ended(int32 Match, const FScoreboard& Board)
{
    // Players and spectators are gathered into one list and a new scoreboard is built from it,
    // since Board itself is const.
    TArray<FScoreboardEntry> Entries;
    for (const FScoreboardRow& Row : Board.GetRows())
    {
        Entries.Add(Row.Entry);
    }
    for (const FScoreboardEntry& Spectator : Board.GetSpectators())
    {
        Entries.Add(Spectator);
    }
    for (FScoreboardEntry& Entry : Entries)
    {
        Entry.PlayerName = Escaped(Entry.PlayerName);
    }
    fmt::print("\nMatch {} over:\n{}\n", Match, FScoreboard(Entries).ToText());
    std::fflush(stdout);
}
