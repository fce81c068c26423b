/*
 * Turns the events of a match run into terminal text or a JSON document. A run calls started once,
 * then kill, match_ended and progress as frames are stepped, and finished last. The progress line
 * is redrawn in place, so whatever prints a lasting line first erases it, guided by a shared flag.
 * Under JSON the text lines go to standard error, which leaves standard output to the document
 * alone.
 */
#include "Match_Output.h"

#include "Counted.h"

#include "Game/Match/MatchReportJson.h"
#include "Game/Match/TextColumns.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <map>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
constexpr auto Progress_Interval = std::chrono::milliseconds(100);

// Minutes are not padded and seconds take two digits: 125 gives "2:05".
std::string Clock_Text(int32 Seconds)
{
    return fmt::format("{}:{:02}", Seconds / 60, Seconds % 60);
}

// The match states as a player names them.
std::string Player_Words(const std::string& State)
{
    static const std::map<std::string, std::string> Words = {{"EnteringMap", "loading"},
                                                             {"WaitingToStart", "warm-up"},
                                                             {"InProgress", "playing"},
                                                             {"WaitingPostMatch", "post-match"},
                                                             {"LeavingMap", "post-match"}};
    // A state not in the table, such as one reported before the map loads, reads as "loading".
    const auto Found = Words.find(State);
    return Found == Words.end() ? "loading" : Found->second;
}

// Columns the progress line may take: one less than the terminal's width, so that it never reaches the
// last column (where some terminals wrap at once).
int32 Progress_Columns()
{
    winsize Size{};
    // Falls back to 80 columns when the size cannot be read or is reported as 0.
    const int32 Width = ioctl(STDOUT_FILENO, TIOCGWINSZ, &Size) == 0 && Size.ws_col > 0 ? Size.ws_col : 80;
    return std::max(1, Width - 1);
}
} // namespace

Match_Output::Match_Output(const FMatchSettings& InSettings, bool bInJson, bool bInQuiet)
    : Settings(InSettings), bJson(bInJson), bQuiet(bInQuiet), Text(bInJson ? stderr : stdout)
{
    // With standard output redirected, no progress is drawn and no control sequences reach the
    // file or pipe.
    bShow_Progress = !bQuiet && !bJson && isatty(STDOUT_FILENO);
}

void Match_Output::started()
{
    fmt::print(Text, "kaz match: {}, {}, {} late; latency {} ms, jitter {} ms, loss {}%; seed {}\n",
               Counted(Settings.Players, "player", "players"),
               Counted(Settings.Spectators, "spectator", "spectators"), Settings.LatePlayers,
               Settings.LatencyMs, Settings.JitterMs, Settings.LossPercent, Settings.Seed);
    std::fflush(Text);
}

void Match_Output::clear_progress()
{
    if (bProgress_Shown)
    {
        // Returns to the first column and erases to the end of the line. There is no flush here
        // because the callers write to the same stream and flush it themselves.
        fmt::print(stdout, "\r\x1b[K");
        bProgress_Shown = false;
    }
}

void Match_Output::kill(const FKillFeedEntry& Entry)
{
    // Quiet drops the feed under JSON too, but not the scoreboards.
    if (bQuiet)
    {
        return;
    }
    clear_progress();
    fmt::print(Text, "{}\n", FormatKillFeedLine(Entry));
    std::fflush(Text);
}

void Match_Output::match_ended(int32 Match, const FScoreboard& Board)
{
    if (bJson)
    {
        return;
    }
    clear_progress();
    if (Settings.Matches > 1)
    {
        fmt::print(Text, "\nMatch {} of {}:\n", Match, Settings.Matches);
    }
    else
    {
        fmt::print(Text, "\n");
    }
    fmt::print(Text, "{}", Board.ToText());
    if (Match < Settings.Matches)
    {
        fmt::print(Text, "\n");
    }
    std::fflush(Text);
}

void Match_Output::progress(const FMatchProgress& Progress, std::chrono::steady_clock::duration Wall)
{
    // Next_Progress starts at zero, so the first call draws at once. After a line drawn at 230 ms,
    // calls before 330 ms do nothing.
    if (!bShow_Progress || Wall < Next_Progress)
    {
        return;
    }
    Next_Progress = Wall + Progress_Interval;
    const double Wall_Seconds = std::chrono::duration<double>(Wall).count();
    // 60 s of game time in 4 s of wall time gives 15.0x; the guard avoids dividing by zero.
    const double Speed = Wall_Seconds > 0.0 ? Progress.GameSeconds / Wall_Seconds : 0.0;
    const std::string Line = fmt::format(
        "{} match {}/{}, {}, {} left, {}, {:.1f}x real time", FormatMatchClock(Progress.MatchSeconds),
        Progress.Match, Progress.Matches, Player_Words(Progress.State), Clock_Text(Progress.RemainingSeconds),
        Counted(Progress.Kills, "kill", "kills"), Speed);
    // A line that wrapped could not be redrawn, since the carriage return goes back only to the
    // start of the last row.
    fmt::print(stdout, "\r\x1b[K{}", FitTextColumns(Line, Progress_Columns()));
    std::fflush(stdout);
    bProgress_Shown = true;
}

void Match_Output::finished(const FMatchReport& Report, double Wall_Seconds)
{
    clear_progress();
    const double Speed = Wall_Seconds > 0.0 ? Report.GameSeconds / Wall_Seconds : 0.0;
    if (bJson)
    {
        const nlohmann::ordered_json Shown = MatchReportToJson(Report, Settings.Seed, Wall_Seconds);
        // With the replace handler, invalid UTF-8 in a string becomes U+FFFD; by default dump
        // would throw and lose the report.
        fmt::print(stdout, "{}\n", Shown.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
        std::fflush(stdout);
        return;
    }
    if (!Report.bCompleted)
    {
        fmt::print(Text, "\nStopped before the end; the standing so far:\n{}", Report.Final.ToText());
    }
    // The cast drops the fraction: 59.9 s shows as 0:59.
    fmt::print(Text, "\n{} of game time ({} frames) in {:.2f} s of wall time: {:.1f}x real time. Seed {}.\n",
               Clock_Text(static_cast<int32>(Report.GameSeconds)), Report.Frames, Wall_Seconds, Speed,
               Settings.Seed);
    std::fflush(Text);
}
