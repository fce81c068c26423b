#pragma once
// UPlayer: someone who plays on the server: the machine's own local player, or a remote player behind
// one network connection. The game mode's Login receives it and hands it to the player controller it
// makes; the controller is local exactly when its player is.

#include "Net/NetEndpoint.h"
#include "Object/Object.h"

class APlayerController;

class UPlayer : public UObject
{
    KAZ_DECLARE_CLASS(UPlayer, UObject)

public:
    // The local player of this machine.
    static std::unique_ptr<UPlayer> MakeLocal();
    // The remote player behind a connection of this machine's network driver.
    static std::unique_ptr<UPlayer> MakeRemote(FConnectionId Connection, const FString& Address);

    bool IsLocal() const { return bLocal; }
    FConnectionId GetConnectionId() const { return ConnectionId; }
    // The peer's address as logs print it; "local" for the local player.
    const FString& GetAddress() const { return Address; }

    // The controller that Login made for this player in the current world.
    TWeakObjectPtr<APlayerController> PlayerController;

    // What the game mode named this player, kept from map to map (a travel logs every player in again
    // with a new PlayerId): the default name of its first login, and the name it last asked for with the
    // one it was given for it (see AGameMode::ChangeName).
    FString DefaultName;
    FString AskedName;
    FString GivenName;

private:
    bool bLocal = true;
    FConnectionId ConnectionId = InvalidConnectionId;
    FString Address = "local";
};
