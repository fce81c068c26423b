/*
 * With no name asked for, only the spectator flag goes into the join options.
 */
#include "Game/Lan/LanJoinSettings.h"

#include "Game/Match/MatchSettings.h"

FString FLanJoinSettings::GetOptions() const
{
    if (PlayerName.IsEmpty())
    {
        return bSpectator ? FString("?Vavad_Spectator") : FString();
    }
    return FMatchSettings::GetJoinOptions(PlayerName, bSpectator);
}
