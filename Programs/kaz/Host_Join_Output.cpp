/*
 * Turns the host's and guest's match events into lines on standard output. Text that arrives in an
 * event goes through Escape_For_Terminal before it is printed, and each printer ends with a flush,
 * so a reader on a pipe sees the line at once rather than when the buffer fills.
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
    // The formatter takes a whole entry, so the names are escaped in a copy before the line is
    // built.
    FKillFeedEntry Shown = Entry;
    Shown.KillerName = Escaped(Entry.KillerName);
    Shown.VictimName = Escaped(Entry.VictimName);
    fmt::print("{}\n", FormatKillFeedLine(Shown));
    std::fflush(stdout);
}

void Print_Match_Ended(int32 Match, const FScoreboard& Board)
{
    // Rows wrap an entry while spectators are plain entries: both are flattened into one list of
    // copies, whose names can be changed, and a second board is built from it for the text.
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

void Print_Waiting(int32 Present, int32 Wanted)
{
    fmt::print("waiting for players ({}/{})\n", Present, Wanted);
    std::fflush(stdout);
}

void Print_Player_Joined(const FLanHostPlayer& Player)
{
    fmt::print("{} joined (player {}, {})\n", Escape_For_Terminal(Player.Name), Player.PlayerId,
               Escape_For_Terminal(Player.Address));
    std::fflush(stdout);
}

void Print_Player_Left(const FLanHostPlayer& Player, ELanLeave How, double Timeout_Seconds)
{
    const std::string Name = Escape_For_Terminal(Player.Name);
    switch (How)
    {
    case ELanLeave::Left:
        fmt::print("{} left\n", Name);
        break;
    case ELanLeave::Dropped:
        // {:g} drops trailing zeros: 10.0 shows as "10", 2.5 as "2.5".
        fmt::print("{} dropped (no answer for {:g} s)\n", Name, Timeout_Seconds);
        break;
    case ELanLeave::Kicked:
        fmt::print("{} was kicked\n", Name);
        break;
    }
    std::fflush(stdout);
}

void Print_Refused(const FString& Address, const FString& Text)
{
    fmt::print("refused {}: {}\n", Escape_For_Terminal(Address), Escape_For_Terminal(Text));
    std::fflush(stdout);
}
