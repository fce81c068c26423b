/*
 * Turns calls from the server and from the game state into script events on this controller. The
 * remote calls run their bodies on the owning player's machine, and apart from the respawn, which
 * first moves the pawn, each body only raises its event. The plain Event methods send nothing over
 * the network: they run where they are called and pass their arguments on by name.
 */
#include "GameModes/DeathMatch_PlayerController.h"

#include "Framework/Pawn.h"

KAZ_IMPLEMENT_CLASS(ADeathMatch_PlayerController)

KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_PlayerController, RPC_GameStart, Client, Reliable)
KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_PlayerController, RPC_GameTerminate, Client, Reliable)
KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_PlayerController, RPC_GameChangeLevel, Client, Reliable)
KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_PlayerController, RPC_Die, Client, Reliable)
KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_PlayerController, RPC_Respawn, Client, Reliable, "_vector", "_rotator")
KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_PlayerController, RPC_OutOfBound, Client, Reliable)
KAZ_IMPLEMENT_REMOTE_CALL(ADeathMatch_PlayerController, RPC_InBound, Client, Reliable)

void ADeathMatch_PlayerController::RPC_GameStart_Implementation()
{
    // The event is chosen by its text, so the compiler cannot catch a name that differs from the
    // one in the script. The same holds for every event below.
    ProcessScriptEvent("EventGameStart");
}

void ADeathMatch_PlayerController::RPC_GameTerminate_Implementation()
{
    ProcessScriptEvent("EventGameTerminate");
}

void ADeathMatch_PlayerController::RPC_GameChangeLevel_Implementation()
{
    ProcessScriptEvent("EventGameChangeLevel");
}

void ADeathMatch_PlayerController::RPC_Die_Implementation()
{
    // Raises EventClientDie, so a script can tell the player's own machine apart from the server's
    // EventServerDie.
    ProcessScriptEvent("EventClientDie");
}

void ADeathMatch_PlayerController::RPC_Respawn_Implementation(const FVector& _vector,
                                                              const FRotator& _rotator)
{
    if (APawn* Pawn = GetPawn())
    {
        Pawn->SetActorLocationAndRotation(_vector, _rotator, false);
    }
    // Raised after the move, so a script reacting to it finds the pawn already at its new place.
    ProcessScriptEvent("EventRespawn");
}

void ADeathMatch_PlayerController::RPC_OutOfBound_Implementation()
{
    ProcessScriptEvent("EventOutOfBound");
}

void ADeathMatch_PlayerController::RPC_InBound_Implementation()
{
    ProcessScriptEvent("EventInBound");
}

void ADeathMatch_PlayerController::EventServerDie()
{
    ProcessScriptEvent("EventServerDie");
}

void ADeathMatch_PlayerController::EventKillMessage(int32 PlayerKillerId, const FString& PlayerKillerName,
                                                    int32 PlayerKilledId, const FString& PlayerKilledName,
                                                    int32 WeaponType, bool isSuicide)
{
    // Scripts receive these values under the quoted names, so the names are part of the contract
    // with the content. isSuicide is passed on as the caller decided it and is not worked out
    // again here.
    ProcessScriptEvent("EventKillMessage", FScriptArgs{{"PlayerKillerId", PlayerKillerId},
                                                       {"PlayerKillerName", PlayerKillerName},
                                                       {"PlayerKilledId", PlayerKilledId},
                                                       {"PlayerKilledName", PlayerKilledName},
                                                       {"WeaponType", WeaponType},
                                                       {"isSuicide", isSuicide}});
}

void ADeathMatch_PlayerController::EventConnectionMessage(int32 PlayerId, const FString& PlayerName)
{
    ProcessScriptEvent("EventConnectionMessage",
                       FScriptArgs{{"PlayerId", PlayerId}, {"PlayerName", PlayerName}});
}
