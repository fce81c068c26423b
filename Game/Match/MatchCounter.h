#pragma once
// FMatchCounter: the one place that decides when a match starts and ends, from the match states of one
// machine as they change. A match starts when the state becomes InProgress and ends when it then
// becomes WaitingPostMatch; a WaitingPostMatch with no start seen before it (a machine that arrived
// during the pause) ends nothing. Times are the watcher's own (game seconds of the run, world time).

#include "Core/Types.h"
#include "Framework/MatchState.h"

class FMatchCounter
{
public:
    enum class EChange : uint8
    {
        None,
        Started,
        Ended,
    };

    // The machine's match state became State at Seconds: what that does to the count.
    EChange OnMatchState(MatchState::Type State, double Seconds);

    int32 GetMatchesStarted() const { return MatchesStarted; }
    int32 GetMatchesEnded() const { return MatchesEnded; }
    // When the current (or last) match started and when the last one ended; 0 before either.
    double GetStartSeconds() const { return StartSeconds; }
    double GetEndSeconds() const { return EndSeconds; }

private:
    int32 MatchesStarted = 0;
    int32 MatchesEnded = 0;
    double StartSeconds = 0.0;
    double EndSeconds = 0.0;
};
