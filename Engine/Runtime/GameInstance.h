#pragma once
// FGameInstance: the game on one machine: the map it plays, its network driver and its local player.
//
// A server (standalone or listen) opens a map from a URL, "/Game/Maps/Arena?Key=Value...": the map's
// builder places its actors, the game mode that "?game=" names (else the map's default, else AGameMode)
// is built and given InitGame, the game state follows, play begins, and the machine's own player logs in
// (PreLogin, Login, PostLogin), before any remote player. A client joins a server with its own URL
// options; the server screens it (a refusal's text reaches the client, which stays unjoined), the client
// loads the map the server names, and the server logs its player in the same way and sends it the world.
//
// A travel (AGameMode::RestartGame, or ServerTravel) takes the server and every client to the new URL:
// "?Restart" keeps the map and its options and adds "?Restart". The server leaves the map, opens it
// anew (new game mode and game state), its own player logs in again, and each client loads the map and
// logs in again with the options it joined with.
//
// The instance drives its machine's network part of the frame (receive, replicate, flush) and takes the
// travel the game asked for at the end of the frame, after replication and before the flush.

#include "Framework/Player.h"
#include "Net/NetDriver.h"
#include "Runtime/Runtime.h"
#include "Runtime/TravelUrl.h"

#include <functional>
#include <map>
#include <memory>

class AGameMode;
class AGameState;
class APlayerController;

class FGameInstance
{
public:
    FGameInstance(FRuntime& InRuntime, FMachine& InMachine);
    FGameInstance(const FGameInstance&) = delete;
    FGameInstance& operator=(const FGameInstance&) = delete;
    ~FGameInstance();

    // Server: told of each remote player turned away (by PreLogin or Login), with the text it is sent.
    std::function<void(const FNetConnection& Connection, const FString& Text)> OnRemoteRefused;

    FMachine& GetMachine() const { return Machine; }
    UWorld* GetWorld() const { return Machine.GetWorld(); }
    FNetDriver* GetNetDriver() const { return Driver.get(); }

    // Whether this machine has a player of its own (the default). Set it before Host.
    void SetHasLocalPlayer(bool bInHasLocalPlayer) { bHasLocalPlayer = bInHasLocalPlayer; }

    // Server: opens the map of Url; with an endpoint the machine listens on it for clients. False, with
    // the reason in OutError, when the map is unknown.
    bool Host(const FString& Url, std::unique_ptr<INetEndpoint> Endpoint, FString& OutError);
    // Server: travels at once to Url (relative when it starts with '?'). Not from inside the world's frame:
    // the game asks with AGameMode::RestartGame, which the instance takes at the end of the frame.
    bool ServerTravel(const FString& Url);

    // Client: joins the server at the other end of Endpoint with these URL options ("?Name=x...").
    void Join(std::unique_ptr<INetEndpoint> Endpoint, const FString& Options);
    // Client: leaves, as when its program ends: the connection closes and the world goes.
    void Leave();
    bool IsJoined() const { return Driver && !Driver->IsServer() && Driver->IsJoined(); }
    bool WasRefused() const { return Driver && Driver->WasRefused(); }
    const FString& GetRefusalText() const;
    EDisconnectReason GetDisconnectReason() const { return DisconnectReason; }

    // The URL of the map being played (on a client, the one the server named).
    FString GetUrl() const { return Url.ToString(); }
    int32 GetTravelCount() const { return TravelCount; }
    // What went wrong last (an unknown map, a refused local login); empty when nothing did.
    const FString& GetLastError() const { return LastError; }

    AGameMode* GetGameMode() const;
    AGameState* GetGameState() const;
    APlayerController* GetLocalPlayerController() const;

    // Runs a typed line on this machine's console (on the server it reaches the game mode's commands).
    bool Exec(const FString& Command);

private:
    bool LoadServerMap(const FTravelUrl& NewUrl, FString& OutError);
    void LoadClientMap(const FString& MapUrl);
    void WireFrame();
    void EndOfFrame();

    // The login path every player takes, the local one included.
    FString ScreenPlayer(const FString& Options, const FString& Address);
    APlayerController* LogInPlayer(UPlayer& Player, const FString& Options, FString& OutError);
    void FinishLogin(APlayerController* Controller);
    void LogInLocalPlayer();
    UPlayer& GetRemotePlayer(const FNetConnection& Connection);

    FRuntime& Runtime;
    FMachine& Machine;
    std::unique_ptr<FNetDriver> Driver;
    bool bHasLocalPlayer = true;
    std::unique_ptr<UPlayer> LocalPlayer;
    std::map<FConnectionId, std::unique_ptr<UPlayer>> RemotePlayers;
    FTravelUrl Url;
    int32 TravelCount = 0;
    FString LastError;
    EDisconnectReason DisconnectReason = EDisconnectReason::None;
};
