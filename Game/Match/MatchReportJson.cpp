/*
 * Turns a run's report into a JSON tree that keeps its keys in the order they are added.
 * MatchReportToJson writes the run's own figures, one object per result from MatchJson, and the
 * sums from TotalsJson. Both of those build their player rows with StandingJson, so a match and
 * the totals show the same keys, except for the player id. Nothing is kept between calls.
 */
#include "Game/Match/MatchReportJson.h"

#include <algorithm>

#include <cmath>
#include <map>

namespace
{
// Indexed by weapon type, in the order of the per-weapon counts. If Weapons grows without a name
// added here, the new entry is a null pointer that ByWeapon would use as a key.
const char* const WeaponKeys[FPlayerMatchStats::Weapons] = {"laser", "plasma", "gatling", "tesla"};

// NaN and infinity become 0, as JSON has no number for them; 12.34567 becomes 12.346.
double RoundedToMilliseconds(double Seconds)
{
    return std::isfinite(Seconds) ? std::round(Seconds * 1000.0) / 1000.0 : 0.0;
}

// A whole score as an integer; another (a configured fractional score) with its decimals.
nlohmann::ordered_json ScoreNumber(float Score)
{
    if (!std::isfinite(Score))
    {
        return 0;
    }
    // The bound keeps the cast within int64 range; a larger whole score falls through and is
    // written as a floating-point number.
    if (Score == std::floor(Score) && std::fabs(Score) < 1e15f)
    {
        return static_cast<int64_t>(Score);
    }
    // Widened before rounding, so that 0.1f is written as 0.1 and not with the float's error
    // digits.
    return std::round(static_cast<double>(Score) * 1000.0) / 1000.0;
}

nlohmann::ordered_json ByWeapon(const std::array<int32, FPlayerMatchStats::Weapons>& Counts)
{
    nlohmann::ordered_json Shown = nlohmann::ordered_json::object();
    for (int32 Weapon = 0; Weapon < FPlayerMatchStats::Weapons; ++Weapon)
    {
        Shown[WeaponKeys[Weapon]] = Counts[Weapon];
    }
    return Shown;
}

void AddStats(nlohmann::ordered_json& Player, const FPlayerMatchStats& Stats)
{
    Player["kills_by_weapon"] = ByWeapon(Stats.KillsByWeapon);
    // Weapons and other causes share one flat object, so a weapon key equal to a cause below would
    // have its count overwritten.
    nlohmann::ordered_json Deaths = ByWeapon(Stats.DeathsByWeapon);
    Deaths["left_arena"] = Stats.DeathsLeftArena;
    Deaths["out_of_oxygen"] = Stats.DeathsOutOfOxygen;
    Deaths["other"] = Stats.DeathsOther;
    Player["deaths_by_cause"] = Deaths;
    Player["shots_fired"] = Stats.GetShots();
    Player["shots_by_weapon"] = ByWeapon(Stats.ShotsByWeapon);
}

nlohmann::ordered_json StandingJson(const FScoreboardRow& Row, const FPlayerMatchStats& Stats, bool bWithId)
{
    nlohmann::ordered_json Player = {{"rank", Row.Rank}};
    if (bWithId)
    {
        Player["player_id"] = Row.Entry.PlayerId;
    }
    Player["player_name"] = Row.Entry.PlayerName.ToUtf8();
    Player["kills"] = Row.Entry.Kills;
    Player["deaths"] = Row.Entry.Deaths;
    Player["score"] = ScoreNumber(Row.Entry.Score);
    AddStats(Player, Stats);
    return Player;
}

nlohmann::ordered_json MatchJson(int32 Number, const FMatchResult& Result)
{
    nlohmann::ordered_json Players = nlohmann::ordered_json::array();
    for (const FScoreboardRow& Row : Result.Board.GetRows())
    {
        // Ids match a row to its stats only within one result, so the lookup uses this result's
        // own Stats.
        Players.push_back(StandingJson(Row, Result.Stats.Get(Row.Entry.PlayerId), true));
    }
    nlohmann::ordered_json Spectators = nlohmann::ordered_json::array();
    for (const FScoreboardEntry& Entry : Result.Board.GetSpectators())
    {
        Spectators.push_back({{"player_id", Entry.PlayerId}, {"player_name", Entry.PlayerName.ToUtf8()}});
    }
    return {{"match", Number},
            {"ended", Result.bEnded},
            {"seconds", RoundedToMilliseconds(Result.Seconds)},
            {"players", Players},
            {"spectators", Spectators}};
}

// The players summed over the matches by name, ranked as one standing.
nlohmann::ordered_json TotalsJson(const TArray<FMatchResult>& Results)
{
    // The maps sort by name; Order keeps the names as first met.
    std::vector<std::string> Order;
    std::map<std::string, FScoreboardEntry> Entries;
    std::map<std::string, FPlayerMatchStats> Stats;
    std::vector<std::string> Spectators;
    for (const FMatchResult& Result : Results)
    {
        for (const FScoreboardRow& Row : Result.Board.GetRows())
        {
            const std::string Name = Row.Entry.PlayerName.ToUtf8();
            auto [Found, bNew] = Entries.try_emplace(Name);
            if (bNew)
            {
                Found->second.PlayerId = static_cast<int32>(Order.size());
                Found->second.PlayerName = Row.Entry.PlayerName;
                Order.push_back(Name);
            }
            Found->second.Kills += Row.Entry.Kills;
            Found->second.Deaths += Row.Entry.Deaths;
            Found->second.Score += Row.Entry.Score;
            // A name's first use starts from default stats. Players sharing a name are merged,
            // even within one match.
            Stats[Name] += Result.Stats.Get(Row.Entry.PlayerId);
        }
        for (const FScoreboardEntry& Entry : Result.Board.GetSpectators())
        {
            const std::string Name = Entry.PlayerName.ToUtf8();
            if (std::find(Spectators.begin(), Spectators.end(), Name) == Spectators.end())
            {
                Spectators.push_back(Name);
            }
        }
    }
    TArray<FScoreboardEntry> Summed;
    for (const std::string& Name : Order)
    {
        Summed.Add(Entries[Name]);
    }
    nlohmann::ordered_json Players = nlohmann::ordered_json::array();
    // Ranks come from the summed entries, not from the ranks in each match: 5 kills and then 3
    // count as 8.
    const FScoreboard Board(Summed);
    for (const FScoreboardRow& Row : Board.GetRows())
    {
        // Rows come in the board's order, not that of Order, so stats are found by name.
        Players.push_back(StandingJson(Row, Stats[Row.Entry.PlayerName.ToUtf8()], false));
    }
    nlohmann::ordered_json Watching = nlohmann::ordered_json::array();
    for (const std::string& Name : Spectators)
    {
        Watching.push_back({{"player_name", Name}});
    }
    // Counts a match cut short too: a run stopped during its third match gives 3 here but 2 in
    // matches_played.
    return {{"matches", static_cast<int32>(Results.Num())}, {"players", Players}, {"spectators", Watching}};
}
} // namespace

nlohmann::ordered_json MatchReportToJson(const FMatchReport& Report, uint32 Seed, double WallSeconds)
{
    // Game time over wall time, 0 when no wall time was measured: 600 game seconds in 48 give
    // 12.5.
    const double Speed = WallSeconds > 0.0 ? Report.GameSeconds / WallSeconds : 0.0;
    nlohmann::ordered_json Matches = nlohmann::ordered_json::array();
    for (int32 Index = 0; Index < Report.Results.Num(); ++Index)
    {
        Matches.push_back(MatchJson(Index + 1, Report.Results[Index]));
    }
    return {{"seed", Seed},
            {"completed", Report.bCompleted},
            {"matches_played", Report.MatchesPlayed},
            {"frames", Report.Frames},
            {"game_seconds", RoundedToMilliseconds(Report.GameSeconds)},
            {"wall_seconds", RoundedToMilliseconds(WallSeconds)},
            {"speed_up", std::isfinite(Speed) ? std::round(Speed * 10.0) / 10.0 : 0.0},
            {"matches", Matches},
            {"totals", TotalsJson(Report.Results)}};
}
