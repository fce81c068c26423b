#include "GameModes/DeathMatch_GameState.h"

#include "Session_Finder/Session_Manager.h"

KAZ_IMPLEMENT_CLASS(ADeathMatch_GameState)

ADeathMatch_GameState::ADeathMatch_GameState()
{
    // A machine that enters a deathmatch stops looking for LAN matches.
    USession_Manager::Stop_Auditor();
}
