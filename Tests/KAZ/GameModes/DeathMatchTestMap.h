#pragma once
// The deathmatch suites' map and helpers. The map "/Test/Maps/DeathMatch" holds sixteen first-spawn
// starts tagged PS_01 to PS_16 (placed in reverse order, so only the chooser's sort puts them right), on
// a line along X inside the arena, and two respawn starts on the Y axis. Its game mode is the deathmatch
// game mode with the test pawn as ship and the native deathmatch controller: content is not needed,
// and no script handler restores anything behind a test's back.
//
// FDeathMatchMatch runs it on the multi-machine fixture (host with its own player, clients, latency
// and jitter on every link) and reads each machine's view of it.

#include "GameModes/DeathMatch_GameMode.h"
#include "GameModes/DeathMatch_GameState.h"
#include "GameModes/DeathMatch_PlayerController.h"
#include "GameModes/DefaultPlayerState.h"
#include "Support/MatchFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace DeathMatchTestMap
{
// "/Test/Maps/DeathMatch".
extern const char* const Url;
// Where the start tagged PS_<Number> stands (Number from 1 to 16).
FVector FirstSpawnLocation(int32 Number);
inline const FVector RespawnLocationA(0.f, 6000.f, 0.f);
inline const FVector RespawnLocationB(0.f, -6000.f, 0.f);
} // namespace DeathMatchTestMap

class AMatchRulesGameMode : public ADeathMatch_GameMode
{
    KAZ_DECLARE_CLASS(AMatchRulesGameMode, ADeathMatch_GameMode)

public:
    AMatchRulesGameMode();
};

// Every script event and remote-call body on one machine, in the order they ran, as "Name" texts.
class FMachineTimeline
{
public:
    explicit FMachineTimeline(const FGameInstance& Instance);
    ~FMachineTimeline();
    const TArray<FString>& Get() const { return Entries; }
    // The entries that are one of Names, in order.
    TArray<FString> Only(std::initializer_list<const char*> Names) const;
    void Clear() { Entries.Empty(); }

private:
    FMachineContext& Context;
    TArray<FString> Entries;
};

// A deathmatch on the fixture: host "Host" with its own player, clients named by their options.
class FDeathMatchMatch
{
public:
    // HostOptions are the map URL's options; each entry of ClientOptions is one client joining at once.
    explicit FDeathMatchMatch(const FString& HostOptions = "?Vavad_Name=Host",
                              TArray<FString> ClientOptions = {"?Vavad_Name=Ann", "?Vavad_Name=Bob"},
                              bool bHostHasLocalPlayer = true);

    FMatchFixture& Fixture() { return *Match; }
    FGameInstance& Host() { return Match->Host(); }
    FGameInstance& Client(int32 Index) { return Match->Client(Index); }
    // The host first, then every client.
    TArray<FGameInstance*> Machines();

    ADeathMatch_GameMode* GameMode();
    // On that machine.
    ADeathMatch_GameState* GameState(const FGameInstance& Instance);
    // The player state of PlayerId as that machine knows it.
    ADefaultPlayerState* PlayerState(const FGameInstance& Instance, int32 PlayerId);
    // The id of the player whose own machine this is (the host's player for the host).
    int32 PlayerIdOf(const FGameInstance& Instance);
    // The server's controller of that player, and its pawn.
    ADeathMatch_PlayerController* ServerController(int32 PlayerId);
    APawn* ServerPawn(int32 PlayerId);

    // Steps until the warm-up is over and the match runs on the server.
    void StartMatch();
    // Runs F on the host with its context current.
    template <typename F> decltype(auto) OnHost(F&& Do) { return Match->On(Host(), std::forward<F>(Do)); }

    static FNetConditions DefaultConditions();

private:
    std::unique_ptr<FMatchFixture> Match;
};

// A log line of the development configuration: present there, absent in the release configuration.
void ExpectLogLine(const FMatchFixture& Fixture, const FGameInstance& Instance, const FString& Line);
// Every debug line the machine kept, by text; in the release configuration there are none.
TArray<FString> DebugLineTexts(const FMatchFixture& Fixture, const FGameInstance& Instance);
