/*
 * Checks the host's options and turns them into the map URL the host opens. Check stops at the
 * first bad option and names it, while GetUrl checks nothing itself.
 */
#include "Game/Lan/LanHostSettings.h"

#include "Game/Match/MatchSettings.h"

std::string FLanHostSettings::Check() const
{
    // MaxPlayers comes first because the limits on WaitPlayers and Bots below are built from it.
    if (MaxPlayers < 1 || MaxPlayers > MaxMaxPlayers)
    {
        return "--max must be between 1 and " + std::to_string(MaxMaxPlayers);
    }
    if (WaitPlayers < 1 || WaitPlayers > MaxPlayers)
    {
        return "--wait must be between 1 and the most players (" + std::to_string(MaxPlayers) + ")";
    }
    // An absent option passes, since the game mode's default then holds.
    if (GameMinutes && (*GameMinutes < 1 || *GameMinutes > MaxMinutes))
    {
        return "--time must be between 1 and " + std::to_string(MaxMinutes) + " minutes";
    }
    if (MaxFrags && *MaxFrags < 0)
    {
        return "--frags must be 0 (no limit) or more";
    }
    if (Matches < 0 || Matches > MaxMatches)
    {
        return "--matches must be between 1 and " + std::to_string(MaxMatches);
    }
    if (Bots < 0)
    {
        return "--bots must be 0 or more";
    }
    // One place is kept for the host's own player: with MaxPlayers 4, 3 bots pass and 4 are
    // refused.
    if (Bots > MaxPlayers - 1)
    {
        return "--bots " + std::to_string(Bots) + " leaves no room for the host's own player: at most " +
               std::to_string(MaxPlayers - 1) + " bots with --max " + std::to_string(MaxPlayers);
    }
    if (Name.IsEmpty())
    {
        return "--name must not be empty";
    }
    if (PlayerName.IsEmpty())
    {
        return "--as must not be empty";
    }
    return {};
}

FString FLanHostSettings::GetUrl() const
{
    FMatchSettings Match;
    Match.Map = Map;
    Match.Players = MaxPlayers;
    Match.Spectators = 0;
    Match.GameMinutes = GameMinutes;
    Match.MaxFrags = MaxFrags;
    return Match.GetHostUrl(PlayerName);
}
