/*
 * Turns a match state into its fixed text name, with a fallback for values outside the enum.
 */
#include "Framework/MatchState.h"

const char* MatchState::GetName(Type State)
{
    switch (State)
    {
    case EnteringMap:
        return "EnteringMap";
    case WaitingToStart:
        return "WaitingToStart";
    case InProgress:
        return "InProgress";
    case WaitingPostMatch:
        return "WaitingPostMatch";
    case LeavingMap:
        return "LeavingMap";
    }
    return "Unknown";
}
