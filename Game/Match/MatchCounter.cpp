/*
 * Counts match starts and ends from state changes.
 */
#include "Game/Match/MatchCounter.h"

FMatchCounter::EChange FMatchCounter::OnMatchState(MatchState::Type State, double Seconds)
{
    if (State == MatchState::InProgress)
    {
        ++MatchesStarted;
        StartSeconds = Seconds;
        return EChange::Started;
    }
    // With 1 started and 1 ended, 1 < 1 fails, so a repeated WaitingPostMatch counts nothing.
    if (State == MatchState::WaitingPostMatch && MatchesEnded < MatchesStarted)
    {
        ++MatchesEnded;
        EndSeconds = Seconds;
        return EChange::Ended;
    }
    return EChange::None;
}
