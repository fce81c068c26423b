#pragma once
// ADeathMatch_PlayerController: the native base of the players' controller in a deathmatch. It is the
// server's channel to one player's machine: each call below is a reliable call to the owning client
// (run locally for the host's own player) whose body raises the matching script event there, for the
// content's controller script to react to. It keeps no state of its own.
//
// The kill feed and the connection message travel through the game state instead: other machines have
// no copy of this controller.

#include "Framework/PlayerController.h"

class ADeathMatch_PlayerController : public APlayerController
{
    KAZ_DECLARE_CLASS(ADeathMatch_PlayerController, APlayerController)

public:
    KAZ_REMOTE_CALL(RPC_GameStart)
    virtual void RPC_GameStart_Implementation();
    KAZ_REMOTE_CALL(RPC_GameTerminate)
    virtual void RPC_GameTerminate_Implementation();
    KAZ_REMOTE_CALL(RPC_GameChangeLevel)
    virtual void RPC_GameChangeLevel_Implementation();
    KAZ_REMOTE_CALL(RPC_Die)
    virtual void RPC_Die_Implementation();
    // Puts the pawn exactly at the start, without a sweep (nothing there may refuse it), then raises
    // EventRespawn, pawn or not.
    KAZ_REMOTE_CALL(RPC_Respawn)
    virtual void RPC_Respawn_Implementation(const FVector& _vector, const FRotator& _rotator);
    KAZ_REMOTE_CALL(RPC_OutOfBound)
    virtual void RPC_OutOfBound_Implementation();
    KAZ_REMOTE_CALL(RPC_InBound)
    virtual void RPC_InBound_Implementation();

    // Script events that the native code raises directly.
    // On the server, when this player dies, just before RPC_Die.
    void EventServerDie();
    // From the game state's kill feed, on every machine's first local controller.
    void EventKillMessage(int32 PlayerKillerId, const FString& PlayerKillerName, int32 PlayerKilledId,
                          const FString& PlayerKilledName, int32 WeaponType, bool isSuicide);
    // From the game state's connection message, on the machine of the player it names.
    void EventConnectionMessage(int32 PlayerId, const FString& PlayerName);
};
