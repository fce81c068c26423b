#pragma once
// FArenaMatch: a bot match on the arena map, on the multi-machine fixture: the host with its own bot
// player, clients with theirs (the last ones joining as spectators), every machine's bot enabled as the
// match runner does. It watches the match as it is played: the host's kill feed (each death sorted
// into its kind at the moment it is announced), every machine's projectile relay calls, and after each
// frame the pods and the spectators' ships.

#include "Support/MatchFixture.h"

#include "Content/Bots/BotSettings.h"
#include "Content/Maps/ArenaMap.h"

#include <functional>
#include <map>
#include <set>

enum class EDeathKind : uint8
{
    Laser,
    Plasma,
    Gatling,
    Tesla,
    OutOfBounds,
    Suffocation,
};
const char* GetDeathKindName(EDeathKind Kind);

struct FArenaDeath
{
    int32 KillerId = -1;
    int32 VictimId = -1;
    int32 WeaponType = -1;
    bool bSuicide = false;
    EDeathKind Kind = EDeathKind::Laser;
};

// What one machine's relay did, by projectile id.
struct FRelayedShots
{
    std::map<int32, int32> SpawnedTypes;
    std::set<int32> Impacts;
    std::set<int32> Destroyed;
    int32 DeathCallbacks = 0;
};

// What one pod went through on the server.
struct FPodHistory
{
    int32 Type = -1;
    int32 Emptied = 0;
    int32 Refilled = 0;
};

class FArenaMatch
{
public:
    FArenaMatch(uint32 Seed, const FString& HostOptions, int32 NumClients, int32 NumSpectators,
                const FNetConditions& Conditions);
    ~FArenaMatch();

    FMatchFixture Fixture;

    // Every machine: host first, then the clients in joining order.
    TArray<FGameInstance*> Machines() const;

    // Steps until the host's match has ended (WaitingPostMatch); false when MaxSeconds pass first.
    bool RunUntilMatchEnds(double MaxSeconds);

    const TArray<FArenaDeath>& Deaths() const { return HostDeaths; }
    std::map<EDeathKind, int32> CountDeathsByKind() const;
    const FRelayedShots& Shots(int32 MachineIndex) const
    {
        return RelayedShots[static_cast<size_t>(MachineIndex)];
    }
    const TArray<FPodHistory>& Pods() const { return PodHistories; }
    // The lowest health any spectator's ship had, and how far one moved from where it first stood.
    float GetLowestSpectatorHealth() const { return LowestSpectatorHealth; }
    float GetFarthestSpectatorMove() const { return FarthestSpectatorMove; }
    // The most collectibles a client ever held of its own making (none should be), and the longest run
    // of frames in which a client's collectibles were not the host's ones by name (replication lag only).
    int32 GetMostOwnCollectiblesOnAClient() const { return MostOwnCollectiblesOnAClient; }
    int32 GetLongestCollectibleMismatchFrames() const { return LongestCollectibleMismatchFrames; }

private:
    void Watch(int32 MachineIndex, FGameInstance& Machine);
    void OnKillMessage(const FScriptEventRecord& Record);
    void SampleFrame();

    TArray<FArenaDeath> HostDeaths;
    std::vector<FRelayedShots> RelayedShots;
    TArray<FPodHistory> PodHistories;
    std::vector<bool> PodStocked;
    std::map<int32, FVector> SpectatorStarts;
    float LowestSpectatorHealth = 100.f;
    float FarthestSpectatorMove = 0.f;
    std::vector<int32> CollectibleMismatchFrames;
    int32 MostOwnCollectiblesOnAClient = 0;
    int32 LongestCollectibleMismatchFrames = 0;
};
