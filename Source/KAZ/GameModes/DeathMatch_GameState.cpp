/*
 * Passes match news from the server to the players: RemainingTime is registered for replication,
 * and the two multicast bodies hand their message to the first local player's controller on the
 * machine they run on. The kill message goes to that controller whoever it belongs to, while the
 * connection message must first match the local player's id. Neither body changes the game state,
 * so a machine without a fitting controller simply drops the message.
 */
#include "GameModes/DeathMatch_GameState.h"

#include "Core/DebugMessage.h"
#include "Framework/PlayerState.h"
#include "GameModes/DeathMatch_PlayerController.h"
#include "Net/LifetimeProperty.h"
#include "Session_Finder/Session_Manager.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(ADeathMatch_GameState)

KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_GameState, RPC_KillMessage, Multicast, Reliable, "PlayerKillerId",
                          "PlayerKillerName", "PlayerKilledId", "PlayerKilledName", "WeaponType")
KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_GameState, RPC_ConnectionMessage, Multicast, Reliable, "PlayerId",
                          "PlayerName")

namespace
{
void ShowKillMessageProblem(const char* Text)
{
    DebugMessage(-1, 20.f, EDebugColor::Red, Text);
}
} // namespace

ADeathMatch_GameState::ADeathMatch_GameState()
{
    // A machine that enters a deathmatch stops looking for LAN matches (the class's default object too,
    // where nothing runs yet and the call does nothing).
    USession_Manager::Stop_Auditor();
}

void ADeathMatch_GameState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    // The base class adds its own properties first; without this call they would be missing from
    // the list.
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ADeathMatch_GameState, RemainingTime);
}

void ADeathMatch_GameState::RPC_KillMessage_Implementation(const int32& PlayerKillerId,
                                                           const FString& PlayerKillerName,
                                                           const int32& PlayerKilledId,
                                                           const FString& PlayerKilledName,
                                                           const int32& WeaponType)
{
    UWorld* World = GetWorld();
    // Each link on the way to the controller is tested on its own, so the message on screen names
    // the one that was missing.
    if (!World)
    {
        ShowKillMessageProblem("ADeathMatch_GameState::RPC_KillMessage World == nullptr");
        return;
    }
    APlayerController* PlayerController = World->GetFirstLocalPlayerController();
    if (!PlayerController)
    {
        ShowKillMessageProblem("ADeathMatch_GameState::RPC_KillMessage PlayerController == nullptr");
        return;
    }
    auto* DeathMatchPlayerController = Cast<ADeathMatch_PlayerController>(PlayerController);
    if (!DeathMatchPlayerController)
    {
        ShowKillMessageProblem(
            "ADeathMatch_GameState::RPC_KillMessage DeathMatchPlayerController == nullptr");
        return;
    }
    // The last argument is derived from the weapon: -1, as sent for a death without a shooter,
    // gives true, and weapon type 0 gives false.
    DeathMatchPlayerController->EventKillMessage(PlayerKillerId, PlayerKillerName, PlayerKilledId,
                                                 PlayerKilledName, WeaponType, WeaponType == -1);
}

void ADeathMatch_GameState::RPC_ConnectionMessage_Implementation(const int32& PlayerId,
                                                                 const FString& PlayerName)
{
    const UWorld* World = GetWorld();
    auto* PlayerController =
        World ? Cast<ADeathMatch_PlayerController>(World->GetFirstLocalPlayerController()) : nullptr;
    // This one test covers a missing world, no local player and a controller of another class, and
    // it stays silent.
    if (!PlayerController)
    {
        return;
    }
    const APlayerState* PlayerState = PlayerController->PlayerState.Get();
    // The multicast is not limited to one player, so the id comparison does the selecting. A
    // player state that is not there yet also means no event.
    if (PlayerState && PlayerState->PlayerId == PlayerId)
    {
        PlayerController->EventConnectionMessage(PlayerId, PlayerName);
    }
}
