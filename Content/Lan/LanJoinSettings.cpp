/*
 * With no player name, the options carry at most the spectator flag, leaving out the name.
 */
#include "Content/Lan/LanJoinSettings.h"

#include "Content/Match/MatchSettings.h"

FString FLanJoinSettings::GetOptions() const
{
    if (PlayerName.IsEmpty())
    {
        return bSpectator ? FString("?Vavad_Spectator") : FString();
    }
    return FMatchSettings::GetJoinOptions(PlayerName, bSpectator);
}
