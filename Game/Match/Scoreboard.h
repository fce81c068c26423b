#pragma once
// FScoreboard: the standing of a match as the host's player states hold it: players ranked by score
// (then kills, then fewest deaths; equal standings share a rank), spectators apart.

#include "Core/Array.h"
#include "Core/String.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

struct FScoreboardEntry
{
    int32 PlayerId = 0;
    FString PlayerName;
    int32 Kills = 0;
    int32 Deaths = 0;
    float Score = 0.f;
    bool bSpectator = false;
};

struct FScoreboardRow
{
    int32 Rank = 0;
    FScoreboardEntry Entry;
};

class FScoreboard
{
public:
    FScoreboard() = default;
    explicit FScoreboard(const TArray<FScoreboardEntry>& Entries);

    // Players, best first, with their ranks.
    const TArray<FScoreboardRow>& GetRows() const { return Rows; }
    // Spectators, by player id.
    const TArray<FScoreboardEntry>& GetSpectators() const { return Spectators; }
    int32 GetTotalKills() const;
    int32 GetTotalDeaths() const;

    // The table as the program prints it, names as UTF-8.
    std::string ToText() const;
    // {"players":[{"rank", "PlayerId", "PlayerName", "m_Kill", "m_Death", "Score"}], "spectators":[...]}
    nlohmann::ordered_json ToJson() const;

private:
    TArray<FScoreboardRow> Rows;
    TArray<FScoreboardEntry> Spectators;
};
