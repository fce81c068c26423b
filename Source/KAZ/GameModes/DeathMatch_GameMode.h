#pragma once
// ADeathMatch_GameMode: the server's referee of a deathmatch.
//
// Admission (DeathMatch_GameMode.cpp): the match options come from the class's section of the "Game"
// configuration, then from the map URL; joining players are refused once the match is over or full,
// named and possibly made spectators at login, and a late joiner is told the match runs.
//
// The running match (DeathMatch_GameMode_Match.cpp): a one-second clock in the game state's
// RemainingTime counts the warm-up, the match and the pause after it; every frame of a running match
// applies the arena's rules to each player (the arena sphere and its grace, suffocation, death, the
// respawn countdown) and credits kills to the last shooter; the match ends by time, by the kill limit or
// by the host's "FinishMatch" command, and the map then reloads.
//
// Spawn points (DeathMatch_GameMode_Spawn.cpp): sixteen starts tagged "PS..." are handed out in a fixed
// spreading order for first spawns; every other spawn takes a random free start among the others.

#include "Framework/GameMode.h"
#include "Framework/PlayerStart.h"
#include "GameModes/KillsThisUpdate.h"

class ADeathMatch_PlayerController;
class ADefaultPlayerState;

class ADeathMatch_GameMode : public AGameMode
{
    KAZ_DECLARE_CLASS(ADeathMatch_GameMode, AGameMode)

public:
    ADeathMatch_GameMode();

    // Match options (configuration, then URL), in seconds, players, kills and points.
    int32 NumberMaxOfPlayers = 16;
    int32 WarmupTime = 1;
    int32 RoundTime = 300;
    int32 TimeBetweenMatches = 10;
    // 0: no kill limit.
    int32 NumberMaxOfKills = 30;
    int32 KillScore = 10;
    int32 DeathScore = 0;

    // Admission.
    void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
    void PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId,
                  FString& ErrorMessage) override;
    APlayerController* Login(UPlayer* NewPlayer, const FString& Portal, const FString& Options,
                             const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage) override;
    void PostLogin(APlayerController* NewPlayer) override;
    void Logout(AController* Exiting) override;

    // The running match.
    void Tick(float DeltaSeconds) override;
    void OnMatchTimer() override;
    // The arena's rules for every player, once per frame of a running match.
    void Update(float DeltaSeconds);
    // Ends a running match: every player is told and locked, and the pause before the reload begins.
    void FinishMatch();
    // The name of the player with this id, empty when nobody has it.
    FString GetPlayerNameById(int32 PlayerId) const;

    // Spawn points.
    APlayerStart* ChoosePlayerStart(AController* Player) override;
    // Sends a player whose respawn timer ran out to a start, on its own machine.
    void RespawnPlayer(AController* Player);

    // The index into the sorted first-spawn starts for each first spawn handed out; from the 17th on, 0.
    static int32 GetFirstSpawnIndex(int32 FirstSpawnCounter);

    // What the spawn chooser has built, for tests and traces.
    const TArray<TWeakObjectPtr<APlayerStart>>& GetFirstSpawnStarts() const { return m_FirstSpawnStarts; }
    const TArray<TWeakObjectPtr<APlayerStart>>& GetRespawnStarts() const { return m_RespawnStarts; }
    int32 GetFirstSpawnCounter() const { return m_FirstSpawnCounter; }

    // The arena: a sphere of radius 51660 around the origin, compared squared.
    static constexpr float ArenaRadiusSquared = 2668755712.f;
    static constexpr float OutOfBoundGraceSeconds = 5.0f;
    static constexpr float RespawnDelaySeconds = 3.0f;
    static constexpr int32 NumFirstSpawnStarts = 16;

protected:
    void HandleMatchIsWaitingToStart() override;
    void HandleMatchHasStarted() override;

private:
    void ReadConfiguredOptions();
    // The per-player steps of Update; Kills gathers the kills to credit at the end.
    void UpdateBounds(AController& Controller, ADefaultPlayerState& PlayerState,
                      ADeathMatch_PlayerController* PlayerController, float DeltaSeconds);
    void UpdateDeath(ADefaultPlayerState& PlayerState, ADeathMatch_PlayerController* PlayerController,
                     FKillsThisUpdate& Kills);
    // True when a killer's credit reached the kill limit.
    bool CreditKills(const FKillsThisUpdate& Kills);
    void BuildSpawnLists();

    TArray<TWeakObjectPtr<APlayerStart>> m_FirstSpawnStarts;
    TArray<TWeakObjectPtr<APlayerStart>> m_RespawnStarts;
    int32 m_FirstSpawnCounter = 0;
};
