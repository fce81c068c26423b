#pragma once
// AGameMode: the rules of a match, on the server only. The runtime builds it when a map opens (the
// class the URL's "?game=" names, or the map's default), calls InitGame with the URL's options, builds
// the game state of GameStateClass and begins play, which moves the match to WaitingToStart.
//
// Players: every joining player is screened by PreLogin (any text refuses, and reaches the joining
// machine), then Login makes its player controller (PlayerControllerClass) and player state
// (PlayerStateClass, a new unique PlayerId and a default name), then PostLogin gives it its HUD and, in a
// running match, its pawn. The listen host's own player goes the same way, first. Logout is told when a
// player leaves; its actors are destroyed right after.
//
// The match: states EnteringMap -> WaitingToStart -> InProgress -> WaitingPostMatch -> LeavingMap, moved
// only by SetMatchState, which logs "A -> B", tells the game state and calls the state's handler.
// Without bDelayedStart the match starts by itself once a player is in; StartMatch spawns every player's
// pawn of DefaultPawnClass at the start ChoosePlayerStart picks. A looping one-second timer counts the
// seconds of the match in progress into the game state's ElapsedTime (from 0 at the start) and calls
// OnMatchTimer, from begin-play on. RestartGame travels the server and its clients to the same map with
// the same options plus "?Restart".

#include "Framework/MatchState.h"
#include "Framework/UniqueNetIdRepl.h"
#include "Object/SubclassOf.h"
#include "World/Actor.h"
#include "World/TimerManager.h"

#include <functional>

class AController;
class AGameState;
class AHUD;
class APawn;
class APlayerController;
class APlayerStart;
class APlayerState;
class UPlayer;

class AGameMode : public AActor
{
    KAZ_DECLARE_CLASS(AGameMode, AActor)

public:
    AGameMode();

    // The classes the game mode builds its match from.
    TSubclassOf<APawn> DefaultPawnClass;
    TSubclassOf<APlayerController> PlayerControllerClass;
    TSubclassOf<AHUD> HUDClass;
    TSubclassOf<APlayerState> PlayerStateClass;
    TSubclassOf<AGameState> GameStateClass;
    // The match waits for StartMatch instead of starting once a player is in.
    bool bDelayedStart = false;
    bool bUseSeamlessTravel = false;
    bool bPauseable = true;

    // The match's game state (built right after InitGame).
    TWeakObjectPtr<AGameState> GameState;
    template <typename T> T* GetGameState() const { return Cast<T>(GameState); }
    // The map's player starts in the world's order; an entry reads empty once its start is gone.
    TArray<TWeakObjectPtr<APlayerStart>> PlayerStarts;
    // The options of the URL the map was opened with ("?Key=Value?...").
    FString OptionsString;

    // Called once when the map opens, before the game state exists.
    virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
    // Builds the game state of GameStateClass (AGameState when empty).
    virtual void InitGameState();
    // Play has begun: the match moves to WaitingToStart.
    virtual void StartPlay();

    // Screens a joining player before anything is made for it; a non-empty ErrorMessage refuses it.
    virtual void PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId,
                          FString& ErrorMessage);
    // Makes the player's controller and player state (a new PlayerId; the default name "Player<id>" of the
    // player's first login, kept by the player through later logins); null (with ErrorMessage) refuses
    // the player.
    virtual APlayerController* Login(UPlayer* NewPlayer, const FString& Portal, const FString& Options,
                                     const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage);
    // The player is in: its HUD is set up, and in a running match its pawn is spawned.
    virtual void PostLogin(APlayerController* NewPlayer);
    // The player leaves; it no longer counts.
    virtual void Logout(AController* Exiting);
    // The rename operation: an empty name is ignored; any other goes to the player state's SetPlayerName,
    // made distinct from every other player's name ("Bob", then "Bob (2)", "Bob (3)"), so that boards and
    // the kill feed tell the players apart. A player that asks again for the name it asked for before (it
    // logs in again after a travel) is given the same name as then, unless another player now holds it.
    virtual void ChangeName(AController* Controller, const FString& NewName, bool bNameChange);
    // The players logged in (their controllers made by Login and not logged out).
    int32 GetNumPlayers() const;
    // The players admitted by PreLogin whose Login has not come yet: their machines are loading the map
    // (after joining, or after a travel). They hold a place as much as those logged in do.
    int32 GetNumPlayersLoading() const;

    MatchState::Type GetMatchState() const { return MatchState; }
    bool IsMatchInProgress() const { return MatchState == MatchState::InProgress; }
    bool HasMatchStarted() const;
    bool HasMatchEnded() const;
    // WaitingToStart -> InProgress.
    virtual void StartMatch();
    // InProgress -> WaitingPostMatch.
    virtual void EndMatch();
    // Travels to the same map with the same options plus "?Restart" (at the end of this frame).
    virtual void RestartGame();
    // The travel the game asked for; the runtime takes it at the end of the frame (false when none).
    bool TakePendingTravel(FString& OutUrl);
    // Called by the runtime as the server leaves the map: -> LeavingMap.
    void StartToLeaveMap();
    // Whether a waiting match should start now (without bDelayedStart: once a player is in).
    virtual bool ReadyToStartMatch();

    // Called every second by the game mode's looping timer (after it counted the second into the game
    // state's ElapsedTime while the match is in progress); does nothing here.
    virtual void OnMatchTimer() {}
    // Held, the one-second timer stops (no second is counted, OnMatchTimer is not called); released, it
    // starts again with a whole second before its next call. A host holds it to wait for its players.
    void SetMatchTimerHeld(bool bHeld);
    bool IsMatchTimerHeld() const { return bMatchTimerHeld; }

    // The start for a player's pawn: here the first start that the default pawn fits at, else the
    // first start; null when the map has none.
    virtual AActor* ChoosePlayerStart(AController* Player);
    // Gives a player without a pawn a new pawn at its chosen start, and possesses it.
    virtual void RestartPlayer(AController* NewPlayer);
    // Spawns DefaultPawnClass at the start (never refused for blocking geometry there).
    virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);

    // Registers a console command of the server's console that calls Handler on this game mode once
    // play has begun; call it from the constructor. A command typed on the host reaches it.
    void AddConsoleCommand(const FString& Name, std::function<void(AGameMode& Self)> Handler);
    template <typename T> void AddConsoleCommand(const FString& Name, void (T::*Method)())
    {
        AddConsoleCommand(Name, [Method](AGameMode& Self) { (static_cast<T&>(Self).*Method)(); });
    }

    void Tick(float DeltaSeconds) override;

protected:
    void PostActorCreated() override;
    void BeginPlay() override;
    void Destroyed() override;

    // The one transition point of the match.
    void SetMatchState(MatchState::Type NewState);
    virtual void OnMatchStateSet();
    virtual void HandleMatchIsWaitingToStart() {}
    // Spawns the pawn of every player controller that has none.
    virtual void HandleMatchHasStarted();
    virtual void HandleMatchHasEnded() {}
    virtual void HandleLeavingMap() {}

private:
    void AddPlayerStart(APlayerStart* Start);
    void RegisterConsoleCommands();
    void StartMatchTimer();
    // Name, or else the first of "Name (2)", "Name (3)", ... that no player but Self's is called.
    FString MakeDistinctName(const FString& Name, const APlayerState* Self) const;
    // Whether a player other than Self's is called Name.
    bool IsNameTaken(const FString& Name, const APlayerState* Self) const;
    void OnOneSecond();

    friend class APlayerStart;

    MatchState::Type MatchState = MatchState::EnteringMap;
    FTimerHandle MatchTimer;
    bool bMatchTimerHeld = false;
    // The game cannot tear its world down from inside it: a travel waits here for the frame's end.
    FString PendingTravelUrl;
    struct FConsoleCommand
    {
        FString Name;
        std::function<void(AGameMode& Self)> Handler;
    };
    TArray<FConsoleCommand> ConsoleCommands;
};
