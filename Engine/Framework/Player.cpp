/*
 * Builds the two kinds of player. The member defaults describe a local one, so MakeLocal only adds
 * a name, while MakeRemote overrides the local flag, connection and address.
 */
#include "Framework/Player.h"

#include "Framework/PlayerController.h"

KAZ_IMPLEMENT_CLASS(UPlayer)

std::unique_ptr<UPlayer> UPlayer::MakeLocal()
{
    auto Player = std::make_unique<UPlayer>();
    Player->SetFName("LocalPlayer");
    return Player;
}

std::unique_ptr<UPlayer> UPlayer::MakeRemote(FConnectionId Connection, const FString& Address)
{
    auto Player = std::make_unique<UPlayer>();
    // The connection number tells remote players apart: connection 3 gives "RemotePlayer_3".
    Player->SetFName(FName(FString::Printf("RemotePlayer_%u", Connection)));
    Player->bLocal = false;
    Player->ConnectionId = Connection;
    Player->Address = Address;
    return Player;
}
