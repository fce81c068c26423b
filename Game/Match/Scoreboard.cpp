/*
 * Sorts a match's entries into ranked players and a separate list of spectators, then renders them
 * as a text table or as JSON. All ordering and ranking happens once, in the constructor; the
 * totals and both outputs only read the finished rows.
 */
#include "Game/Match/Scoreboard.h"

#include "Game/Match/JsonNumbers.h"
#include "Game/Match/TextColumns.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace
{
// Better standing first; the player id settles the order of equals only.
bool Ahead(const FScoreboardEntry& A, const FScoreboardEntry& B)
{
    // Tuples compare field by field, and the negated score and kills make larger values sort first
    // while fewer deaths still win. With equal scores, 5 kills and 3 deaths come before 4 kills
    // and 0 deaths.
    return std::make_tuple(-A.Score, -A.Kills, A.Deaths, A.PlayerId) <
           std::make_tuple(-B.Score, -B.Kills, B.Deaths, B.PlayerId);
}

// Leaves the player id out, unlike Ahead(), so players that only the id separates count as tied.
bool SameStanding(const FScoreboardEntry& A, const FScoreboardEntry& B)
{
    return A.Score == B.Score && A.Kills == B.Kills && A.Deaths == B.Deaths;
}

// A whole score without decimals, any other with one.
std::string FormatScore(float Score)
{
    char Text[48];
    // The bound keeps the cast to long long within range; infinities, NaN and larger scores take
    // the other branch. 3 prints as "3" and 2.5 as "2.5".
    if (std::isfinite(Score) && Score == std::floor(Score) && std::fabs(Score) < 1e9f)
    {
        std::snprintf(Text, sizeof(Text), "%lld", static_cast<long long>(Score));
    }
    else
    {
        std::snprintf(Text, sizeof(Text), "%.1f", static_cast<double>(Score));
    }
    return Text;
}
} // namespace

FScoreboard::FScoreboard(const TArray<FScoreboardEntry>& Entries)
{
    // Spectators go straight into the member list, while players wait in a local list because
    // their ranks are known only after sorting.
    TArray<FScoreboardEntry> Players;
    for (const FScoreboardEntry& Entry : Entries)
    {
        (Entry.bSpectator ? Spectators : Players).Add(Entry);
    }
    std::sort(Players.begin(), Players.end(), Ahead);
    std::sort(Spectators.begin(), Spectators.end(),
              [](const FScoreboardEntry& A, const FScoreboardEntry& B) { return A.PlayerId < B.PlayerId; });
    for (int32 Index = 0; Index < Players.Num(); ++Index)
    {
        // Comparing with the row just above is enough, since sorting puts equals side by side. A
        // tie copies that row's rank and the next distinct standing takes its position, so a tie
        // for second gives 1, 2, 2, 4.
        const bool bTied = Index > 0 && SameStanding(Players[Index], Players[Index - 1]);
        Rows.Add({bTied ? Rows[Index - 1].Rank : Index + 1, Players[Index]});
    }
}

int32 FScoreboard::GetTotalKills() const
{
    int32 Total = 0;
    for (const FScoreboardRow& Row : Rows)
    {
        Total += Row.Entry.Kills;
    }
    return Total;
}

int32 FScoreboard::GetTotalDeaths() const
{
    int32 Total = 0;
    for (const FScoreboardRow& Row : Rows)
    {
        Total += Row.Entry.Deaths;
    }
    return Total;
}

std::string FScoreboard::ToText() const
{
    // Names are padded by the columns they take on a terminal, so wide and accented ones line up too.
    int32 NameWidth = 4;
    for (const FScoreboardRow& Row : Rows)
    {
        // The starting width of 4 is that of the "NAME" heading, which therefore fits even when
        // all names are shorter.
        NameWidth = std::max(NameWidth, CountTextColumns(Row.Entry.PlayerName.ToUtf8()));
    }
    std::string Text;
    char Line[256];
    Text += "RANK  " + PadTextColumns("NAME", NameWidth) + "  KILLS  DEATHS  SCORE\n";
    for (const FScoreboardRow& Row : Rows)
    {
        std::snprintf(Line, sizeof(Line), "%4d  ", Row.Rank);
        Text += Line;
        // The name bypasses the fixed buffer: printf widths count bytes, not terminal columns, and
        // a long name could be cut at the buffer's end.
        Text += PadTextColumns(Row.Entry.PlayerName.ToUtf8(), NameWidth);
        std::snprintf(Line, sizeof(Line), "  %5d  %6d  %5s\n", Row.Entry.Kills, Row.Entry.Deaths,
                      FormatScore(Row.Entry.Score).c_str());
        Text += Line;
    }
    if (!Spectators.IsEmpty())
    {
        Text += "Spectators:";
        for (int32 Index = 0; Index < Spectators.Num(); ++Index)
        {
            Text += (Index == 0 ? " " : ", ") + Spectators[Index].PlayerName.ToUtf8();
        }
        Text += "\n";
    }
    return Text;
}

nlohmann::ordered_json FScoreboard::ToJson() const
{
    // An explicit array makes an empty scoreboard give [] and not null.
    nlohmann::ordered_json Players = nlohmann::ordered_json::array();
    for (const FScoreboardRow& Row : Rows)
    {
        Players.push_back({{"rank", Row.Rank},
                           {"PlayerId", Row.Entry.PlayerId},
                           {"PlayerName", Row.Entry.PlayerName.ToUtf8()},
                           {"m_Kill", Row.Entry.Kills},
                           {"m_Death", Row.Entry.Deaths},
                           {"Score", MatchJson::FloatNumber(Row.Entry.Score)}});
    }
    nlohmann::ordered_json Watching = nlohmann::ordered_json::array();
    for (const FScoreboardEntry& Entry : Spectators)
    {
        Watching.push_back({{"PlayerId", Entry.PlayerId}, {"PlayerName", Entry.PlayerName.ToUtf8()}});
    }
    return {{"players", Players}, {"spectators", Watching}};
}
