#pragma once
// What `kaz match` prints: the seed, the kill feed, a progress line on a terminal (cut to its width,
// the match state in a player's words, the kills of the match shown), the scoreboards and the run's
// wall time and speed-up; or, with --json, the run as JSON on standard output and the rest on standard
// error.

#include "Game/Match/MatchRunner.h"

#include <chrono>
#include <cstdio>

class Match_Output
{
public:
    Match_Output(const FMatchSettings& InSettings, bool bInJson, bool bInQuiet);

    void started();
    void kill(const FKillFeedEntry& Entry);
    void match_ended(int32 Match, const FScoreboard& Board);
    void progress(const FMatchProgress& Progress, std::chrono::steady_clock::duration Wall);
    void finished(const FMatchReport& Report, double Wall_Seconds);

private:
    void clear_progress();

    FMatchSettings Settings;
    bool bJson;
    bool bQuiet;
    // Where the human-readable lines go: standard output, or standard error under --json.
    std::FILE* Text;
    bool bShow_Progress;
    bool bProgress_Shown = false;
    std::chrono::steady_clock::duration Next_Progress{};
};
