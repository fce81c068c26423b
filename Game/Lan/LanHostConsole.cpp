/*
 * Turns a typed line into a call on the host session and an answer to show, and a status snapshot
 * into a text table. Run trims the line, splits the command word from its argument and matches
 * both. FormatStatus is static and works only from the snapshot it is given, passing names and
 * addresses through ShowText before it lays them out.
 */
#include "Game/Lan/LanHostConsole.h"

#include "Game/Match/TextColumns.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>

namespace
{
std::string Trim(const std::string& Text)
{
    const size_t First = Text.find_first_not_of(" \t\r\n");
    // A blank line has to stop here, since substr with npos as its start would throw.
    if (First == std::string::npos)
    {
        return {};
    }
    const size_t Last = Text.find_last_not_of(" \t\r\n");
    return Text.substr(First, Last - First + 1);
}

std::string Lower(std::string Text)
{
    // The letter is taken as unsigned char because tolower is undefined for negative values, which
    // UTF-8 bytes become where char is signed.
    std::transform(Text.begin(), Text.end(), Text.begin(),
                   [](unsigned char Letter) { return static_cast<char>(std::tolower(Letter)); });
    return Text;
}

// The state as a player would name it.
std::string DescribeState(const FLanHostStatus& Status)
{
    // Tested before State, because a match held for its lobby is also in WaitingToStart and would
    // read "warm-up".
    if (Status.Waiting)
    {
        return fmt::format("waiting for players ({}/{})", Status.Waiting->first, Status.Waiting->second);
    }
    if (!Status.State)
    {
        return "loading";
    }
    switch (*Status.State)
    {
    case MatchState::WaitingToStart:
        return "warm-up";
    case MatchState::InProgress:
        return "playing";
    case MatchState::WaitingPostMatch:
        return "post-match";
    case MatchState::EnteringMap:
    case MatchState::LeavingMap:
        return "loading";
    }
    return "loading";
}

std::string FormatScore(float Score)
{
    // 12.0 shows as "12" and 12.5 as "12.5".
    return Score == static_cast<float>(static_cast<int64>(Score))
               ? fmt::format("{}", static_cast<int64>(Score))
               : fmt::format("{:.1f}", Score);
}
} // namespace

std::string FLanHostConsole::FormatStatus(const FLanHostStatus& Status, const FShowText& ShowText)
{
    std::string Text = "match: " + DescribeState(Status);
    // 125 seconds give 125 / 60 = 2 and 125 % 60 = 5, shown as "2:05 left". While the lobby waits
    // no time is shown, since the match timer is held.
    if (Status.State && !Status.Waiting && Status.RemainingSeconds > 0)
    {
        Text += fmt::format(", {}:{:02} left", Status.RemainingSeconds / 60, Status.RemainingSeconds % 60);
    }
    Text += "\n";
    // Starts at the width of the "NAME" heading and grows to the widest name, measured as it will
    // be shown.
    int32 NameColumns = 4;
    for (const FLanHostPlayer& Player : Status.Players)
    {
        NameColumns = std::max(NameColumns, CountTextColumns(ShowText(Player.Name)));
    }
    const auto Row = [&ShowText, NameColumns](const FLanHostPlayer& Player, bool bWithScore)
    {
        const std::string Address = Player.Address.IsEmpty() ? "(host)" : ShowText(Player.Address);
        const std::string RoundTrip = Player.RoundTripMs < 0 ? "-" : fmt::format("{} ms", Player.RoundTripMs);
        std::string Line =
            fmt::format("  {:>3}  {}  {:<15}  {:>7}", Player.PlayerId,
                        PadTextColumns(ShowText(Player.Name), NameColumns), Address, RoundTrip);
        if (bWithScore)
        {
            Line +=
                fmt::format("  {:>5}  {:>6}  {:>5}", Player.Kills, Player.Deaths, FormatScore(Player.Score));
        }
        return Line + "\n";
    };
    Text += fmt::format("  {:>3}  {}  {:<15}  {:>7}  {:>5}  {:>6}  {:>5}\n", "ID",
                        PadTextColumns("NAME", NameColumns), "ADDRESS", "RTT", "KILLS", "DEATHS", "SCORE");
    // Gathered apart so that spectators follow the players whatever their order in the list.
    std::string Spectators;
    for (const FLanHostPlayer& Player : Status.Players)
    {
        if (Player.bSpectator)
        {
            Spectators += Row(Player, false);
        }
        else
        {
            Text += Row(Player, true);
        }
    }
    if (!Spectators.empty())
    {
        Text += "spectators:\n" + Spectators;
    }
    return Text;
}

FLanHostConsole::FAnswer FLanHostConsole::Run(const std::string& Line)
{
    const std::string Command = Trim(Line);
    if (Command.empty())
    {
        return {};
    }
    // "Kick  Bob Smith" gives the word "kick" and the argument "Bob Smith", so names may hold
    // spaces.
    const size_t Space = Command.find_first_of(" \t");
    const std::string Word = Lower(Command.substr(0, Space));
    const std::string Argument = Space == std::string::npos ? std::string() : Trim(Command.substr(Space));
    // An argument where none belongs, as in "status now", falls through to the help line, and so
    // does "kick" alone.
    if (Word == "status" && Argument.empty())
    {
        return {FormatStatus(Host.GetStatus(), ShowText)};
    }
    if (Word == "finishmatch" && Argument.empty())
    {
        return {Host.FinishMatch() ? std::string() : std::string("no match is in progress\n")};
    }
    if (Word == "kick" && !Argument.empty())
    {
        FString Problem;
        if (!Host.Kick(FString::FromUtf8(Argument), Problem))
        {
            return {Problem.ToUtf8() + "\n"};
        }
        return {};
    }
    if (Word == "quit" && Argument.empty())
    {
        return {{}, true};
    }
    return {HelpLine};
}
