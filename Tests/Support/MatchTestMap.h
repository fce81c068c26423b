#pragma once
// A small map for tests of matches, registered as MatchTestMap::Url: four player starts tagged PS_01 to
// PS_04 on a line, and one replicated map actor. Its default game mode, AMatchTestGameMode, is the
// engine's own with a few switches taken from the URL options:
//
//   ?Refuse=Text        PreLogin refuses every player with Text
//   ?MaxPlayers=N       PreLogin refuses with "Server full" once N players are in
//   ?Delayed            bDelayedStart: the match waits for StartMatch
//
// Its players fly ATestPawn and take their "?Name=" option as their name. It keeps a record of what it
// went through (handlers, timer calls, logins, logouts).

#include "Framework/GameMode.h"
#include "World/Actor.h"

namespace MatchTestMap
{
// "/Test/Maps/Match".
extern const char* const Url;
} // namespace MatchTestMap

class AMatchTestMarker : public AActor
{
    KAZ_DECLARE_CLASS(AMatchTestMarker, AActor)

public:
    AMatchTestMarker();
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    int32 Level = 0;
};

class AMatchTestGameMode : public AGameMode
{
    KAZ_DECLARE_CLASS(AMatchTestGameMode, AGameMode)

public:
    AMatchTestGameMode();

    void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
    void PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId,
                  FString& ErrorMessage) override;
    APlayerController* Login(UPlayer* NewPlayer, const FString& Portal, const FString& Options,
                             const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage) override;
    void Logout(AController* Exiting) override;
    void OnMatchTimer() override;

    // What happened, in order: "WaitingToStart", "InProgress", "WaitingPostMatch", "LeavingMap" as the
    // handlers ran, "Timer" for each timer call.
    TArray<FString> Events;
    // The options of every login and of every logout, in order.
    TArray<FString> LoginOptions;
    int32 Logouts = 0;
    // Console command "EndTheMatch".
    void EndTheMatch() { EndMatch(); }

protected:
    void HandleMatchIsWaitingToStart() override;
    void HandleMatchHasStarted() override;
    void HandleMatchHasEnded() override;
    void HandleLeavingMap() override;
};
