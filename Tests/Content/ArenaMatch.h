#pragma once
// FArenaMatch: a bot match on the arena map, on the multi-machine fixture: the host with its own bot
// player and clients with theirs, every machine's bot enabled as a match runner would, the records made
// large enough to hold a whole short match. It sorts the host's kill feed into kinds of death.

#include "Support/MatchFixture.h"

#include "Content/Bots/BotSettings.h"
#include "Content/Maps/ArenaMap.h"

#include <map>

struct FArenaDeath
{
    int64 Frame = 0;
    int32 KillerId = -1;
    FString KillerName;
    int32 VictimId = -1;
    FString VictimName;
    int32 WeaponType = -1;
    bool bSuicide = false;
    // The victim had been without oxygen when it died.
    bool bOutOfOxygen = false;
};

enum class EDeathKind : uint8
{
    Laser,
    Plasma,
    Gatling,
    Tesla,
    OutOfBounds,
    Suffocation,
};

class FArenaMatch
{
public:
    // Options: the host's URL options after the map ("?Vavad_Game_Time=2"); clients join with their
    // names (and Spectators of them with the spectator marker).
    FArenaMatch(uint32 Seed, const FString& HostOptions, int32 NumClients, int32 NumSpectators,
                const FNetConditions& Conditions);
    ~FArenaMatch();

    FMatchFixture Fixture;

    // Every machine: host first, then the clients.
    TArray<FGameInstance*> Machines() const;

    // Runs until the host's match has ended (WaitingPostMatch) or MaxSeconds have passed; false then.
    bool RunUntilMatchEnds(double MaxSeconds);

    // The host's kill feed, in order.
    const TArray<FArenaDeath>& Deaths() const { return HostDeaths; }
    static EDeathKind KindOf(const FArenaDeath& Death);
    static const char* KindName(EDeathKind Kind);
    std::map<EDeathKind, int32> CountDeathsByKind() const;

private:
    void OnHostEvent(const FScriptEventRecord& Record);

    TArray<FArenaDeath> HostDeaths;
};
