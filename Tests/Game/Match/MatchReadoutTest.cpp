// What a match run shows a person: its settings' checks and URLs, the kill feed lines, the scoreboard.

#include "Game/Match/KillFeed.h"
#include "Game/Match/MatchReportJson.h"
#include "Game/Match/MatchSettings.h"
#include "Game/Match/Scoreboard.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(MatchSettings, ChecksEveryLimit)
{
    // Applies one change to default settings and returns what Check says; an empty string means
    // accepted. Every case starts from fresh defaults, so only the fields it names can be the
    // cause of a refusal.
    const auto With = [](auto Change)
    {
        FMatchSettings Settings;
        Change(Settings);
        return Settings.Check();
    };
    EXPECT_EQ(With([](FMatchSettings&) {}), "");
    EXPECT_EQ(With([](FMatchSettings& S) { S.Players = 1; }), "");
    // The upper limits, all allowed at once: 16 players, 8 spectators, and one late player fewer
    // than there are players, so that somebody is there from the start.
    EXPECT_EQ(With([](FMatchSettings& S) { S.Players = 16, S.Spectators = 8, S.LatePlayers = 15; }), "");
    EXPECT_EQ(With([](FMatchSettings& S) { S.LossPercent = 100.0, S.MaxFrags = 0, S.GameMinutes = 1; }), "");
    // Most of these lie just past a limit accepted above, such as 17 players or 101 percent loss.
    // NaN needs its own case because every ordered comparison with it is false, so a check like
    // "less than 0" alone would let it pass.
    const std::pair<const char*, std::string> Refused[] = {
        {"players 0", With([](FMatchSettings& S) { S.Players = 0; })},
        {"players 17", With([](FMatchSettings& S) { S.Players = 17; })},
        {"spectators -1", With([](FMatchSettings& S) { S.Spectators = -1; })},
        {"spectators 9", With([](FMatchSettings& S) { S.Spectators = 9; })},
        {"late = players", With([](FMatchSettings& S) { S.LatePlayers = S.Players; })},
        {"late with one player", With([](FMatchSettings& S) { S.Players = 1, S.LatePlayers = 1; })},
        {"time 0", With([](FMatchSettings& S) { S.GameMinutes = 0; })},
        {"frags -1", With([](FMatchSettings& S) { S.MaxFrags = -1; })},
        {"latency -1", With([](FMatchSettings& S) { S.LatencyMs = -1.0; })},
        {"jitter nan", With([](FMatchSettings& S) { S.JitterMs = std::nan(""); })},
        {"loss 101", With([](FMatchSettings& S) { S.LossPercent = 101.0; })},
        {"matches 0", With([](FMatchSettings& S) { S.Matches = 0; })},
    };
    for (const auto& [Case, Problem] : Refused)
    {
        EXPECT_FALSE(Problem.empty()) << Case;
        // The problem has to fit on one line.
        EXPECT_EQ(Problem.find('\n'), std::string::npos) << Case;
    }
}

TEST(MatchSettings, HostCountsSpectatorsAmongThePlayers)
{
    FMatchSettings Settings;
    Settings.Players = 6;
    Settings.Spectators = 2;
    // 6 players and 2 spectators give a count of 8. Game time and frag limit were not set, so they
    // are left out of the URL.
    EXPECT_EQ(Settings.GetHostUrl("Alpha").ToUtf8(),
              "/Game/Maps/Arena?Vavad_Players_Count=8?Vavad_Name=Alpha");
    Settings.GameMinutes = 2;
    // Zero is a value of its own and not the same as unset: it has to appear in the URL.
    Settings.MaxFrags = 0;
    EXPECT_EQ(Settings.GetHostUrl("Alpha").ToUtf8(),
              "/Game/Maps/Arena?Vavad_Players_Count=8?Vavad_Game_Time=2?Vavad_Max_Frags=0?Vavad_Name=Alpha");
    EXPECT_EQ(FMatchSettings::GetJoinOptions("Bravo", false).ToUtf8(), "?Vavad_Name=Bravo");
    // The spectator option is a bare flag without a value, added after the name.
    EXPECT_EQ(FMatchSettings::GetJoinOptions("Kilo", true).ToUtf8(), "?Vavad_Name=Kilo?Vavad_Spectator");
}

TEST(KillFeed, LinesWithTheMatchClock)
{
    // In an entry, killer -1 with an empty name means nobody, and weapon -1 means no weapon. The
    // clock drops fractions: 133.9 seconds are 2 minutes and 13.9 seconds, shown as 02:13, and
    // 59.99 stays at 00:59. Minutes run past two digits, so 6000 gives 100:00, and a negative time
    // shows as 00:00. A weapon number without a name is printed as the number.
    const struct
    {
        FKillFeedEntry Entry;
        std::string Line;
    } Cases[] = {
        {{133.9, 2, "Bravo", 4, "Delta", 1, false}, "[02:13] Bravo killed Delta with plasma"},
        {{140.0, -1, "", 5, "Echo", -1, true}, "[02:20] Echo died"},
        {{141.0, -1, "", 5, "Echo", -1, true, ESuicideCause::LeftArena}, "[02:21] Echo left the arena"},
        {{142.0, -1, "", 5, "Echo", -1, true, ESuicideCause::OutOfOxygen}, "[02:22] Echo ran out of oxygen"},
        {{0.0, 1, "Alpha", 2, "Bravo", 0, false}, "[00:00] Alpha killed Bravo with laser"},
        {{5.0, 1, FString::FromUtf8("Zoé"), 2, FString::FromUtf8("火"), 0, false},
         "[00:05] Zoé killed 火 with laser"},
        {{59.99, 1, "Alpha", 2, "Bravo", 2, false}, "[00:59] Alpha killed Bravo with gatling"},
        {{6000.0, 1, "Alpha", 2, "Bravo", 3, false}, "[100:00] Alpha killed Bravo with tesla"},
        {{-3.0, 1, "Alpha", 2, "Bravo", 9, false}, "[00:00] Alpha killed Bravo with weapon 9"},
        // A killer is named even when it shot itself; only a death without a weapon reads "died".
        {{10.0, 3, "Charlie", 3, "Charlie", 1, false}, "[00:10] Charlie killed Charlie with plasma"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(FormatKillFeedLine(Case.Entry), Case.Line);
    }
}

TEST(Scoreboard, RanksByScoreThenKillsThenDeathsWithSpectatorsApart)
{
    // The numbers are kills, deaths and score. Delta, Alpha and Charlie tie on score and kills, so
    // Delta's 3 deaths against 5 put it ahead. Alpha and Charlie tie on everything and share rank
    // 3, which makes Echo fifth, not fourth.
    const FScoreboard Board({
        {1, "Alpha", 2, 5, 20.f, false},
        {2, "Bravo", 4, 1, 40.f, false},
        {3, "Charlie", 2, 5, 20.f, false},
        {4, "Delta", 2, 3, 20.f, false},
        {5, "Kilo", 0, 0, 0.f, true},
        {6, "Echo", 0, 2, 0.f, false},
    });
    std::vector<std::pair<int32, std::string>> Shown;
    for (const FScoreboardRow& Row : Board.GetRows())
    {
        Shown.emplace_back(Row.Rank, Row.Entry.PlayerName.ToUtf8());
    }
    const std::vector<std::pair<int32, std::string>> Expected = {
        {1, "Bravo"}, {2, "Delta"}, {3, "Alpha"}, {3, "Charlie"}, {5, "Echo"}};
    EXPECT_EQ(Shown, Expected);
    // Kills are 2 + 4 + 2 + 2 + 0 = 10 and deaths 5 + 1 + 5 + 3 + 2 = 16.
    EXPECT_EQ(Board.GetTotalKills(), 10);
    EXPECT_EQ(Board.GetTotalDeaths(), 16);
    ASSERT_EQ(Board.GetSpectators().Num(), 1);

    // The name column is as wide as the longest name, "Charlie". Spectators get no row, only the
    // line at the end, which also keeps them out of the ranks.
    EXPECT_EQ(Board.ToText(), "RANK  NAME     KILLS  DEATHS  SCORE\n"
                              "   1  Bravo        4       1     40\n"
                              "   2  Delta        2       3     20\n"
                              "   3  Alpha        2       5     20\n"
                              "   3  Charlie      2       5     20\n"
                              "   5  Echo         0       2      0\n"
                              "Spectators: Kilo\n");
    // An ordered_json keeps its keys in the order they were added, so the dumped text can be
    // compared as a whole, key order included.
    const nlohmann::ordered_json Json = Board.ToJson();
    EXPECT_EQ(Json["players"][0].dump(),
              R"({"rank":1,"PlayerId":2,"PlayerName":"Bravo","m_Kill":4,"m_Death":1,"Score":40.0})");
    EXPECT_EQ(Json["spectators"].dump(), R"([{"PlayerId":5,"PlayerName":"Kilo"}])");
}

// Names line up by the columns a terminal gives them, not by their bytes.
TEST(Scoreboard, WideAndAccentedNamesLineUp)
{
    // "Zoé" takes 4 bytes but 3 columns; "火星" takes 6 bytes, is 2 characters and fills 4 columns.
    // In a column 5 wide they need 2 and 1 spaces of padding, which counting bytes or characters
    // would get wrong for one or the other.
    const FScoreboard Board({{1, FString::FromUtf8("Zoé"), 1, 0, 10.f, false},
                             {2, FString::FromUtf8("火星"), 0, 1, 0.f, false},
                             {3, "Bravo", 0, 0, 0.f, false}});
    EXPECT_EQ(Board.ToText(), "RANK  NAME   KILLS  DEATHS  SCORE\n"
                              "   1  Zoé        1       0     10\n"
                              "   2  Bravo      0       0      0\n"
                              "   3  火星       0       1      0\n");
}

// The run's JSON: one key style, whole numbers as integers, times to the millisecond, names as their
// real text, every match's standing with what each player did, and the totals by name (ids change
// with every restart of the map).
TEST(MatchReportJson, EveryMatchAndTheTotalsWithWhatEachPlayerDid)
{
    const FString Zoe = FString::FromUtf8("Zoé");
    const FString Fire = FString::FromUtf8("火");
    FMatchReport Report;
    Report.bCompleted = true;
    Report.MatchesPlayed = 2;
    Report.Frames = 1200;
    Report.GameSeconds = 20.00049;

    // The empty braces are the match's statistics, filled by the AddKill and AddShot calls below.
    // They refer to players by the ids of this match's scoreboard.
    FMatchResult First{
        FScoreboard({{1, Zoe, 2, 0, 20.f, false}, {2, Fire, 0, 2, 0.f, false}, {3, "Kilo", 0, 0, 0.f, true}}),
        {},
        61.23456,
        true};
    First.Stats.AddKill({10.0, 1, Zoe, 2, Fire, 1, false});
    First.Stats.AddKill({20.0, 1, Zoe, 2, Fire, 1, false});
    First.Stats.AddShot(1, 1);
    First.Stats.AddShot(2, 0);
    // The same two players under other ids: Zoé was 1 and is now 8, 火 was 2 and is now 7. Totals
    // gathered by id would show four players instead of two.
    FMatchResult Second{
        FScoreboard({{7, Fire, 1, 1, 10.f, false}, {8, Zoe, 0, 1, 0.f, false}}), {}, 30.0, true};
    Second.Stats.AddKill({5.0, 7, Fire, 8, Zoe, 3, false});
    // A death without a killer or weapon, counted under its cause and as nobody's kill.
    Second.Stats.AddKill({6.0, -1, "", 7, Fire, -1, true, ESuicideCause::OutOfOxygen});
    Report.Results = {First, Second};

    const nlohmann::ordered_json Json = MatchReportToJson(Report, 7, 0.12349);
    EXPECT_EQ(Json["seed"], 7);
    // Times are rounded, not cut, to the millisecond: 20.00049 gives 20.0, 0.12349 gives 0.123,
    // and 61.23456 goes up to 61.235.
    EXPECT_EQ(Json["game_seconds"].dump(), "20.0");
    EXPECT_EQ(Json["wall_seconds"].dump(), "0.123");
    ASSERT_EQ(Json["matches"].size(), 2u);
    EXPECT_EQ(Json["matches"][0]["seconds"].dump(), "61.235");
    // Weapons and causes that never occurred are still listed with 0, so every player has the same
    // keys. The score is a float on the scoreboard but is written here as the integer 20.
    EXPECT_EQ(Json["matches"][0]["players"][0].dump(),
              "{\"rank\":1,\"player_id\":1,\"player_name\":\"Zoé\",\"kills\":2,\"deaths\":0,\"score\":20,"
              "\"kills_by_weapon\":{\"laser\":0,\"plasma\":2,\"gatling\":0,\"tesla\":0},"
              "\"deaths_by_cause\":{\"laser\":0,\"plasma\":0,\"gatling\":0,\"tesla\":0,\"left_arena\":0,"
              "\"out_of_oxygen\":0,\"other\":0},"
              "\"shots_fired\":1,\"shots_by_weapon\":{\"laser\":0,\"plasma\":1,\"gatling\":0,\"tesla\":0}}");
    EXPECT_EQ(Json["matches"][0]["spectators"].dump(), R"([{"player_id":3,"player_name":"Kilo"}])");

    // Over both matches 火 has 10 points to Zoé's 20; its deaths: two by plasma and one to no oxygen.
    const nlohmann::ordered_json& Totals = Json["totals"]["players"];
    ASSERT_EQ(Totals.size(), 2u);
    EXPECT_EQ(Totals[0]["player_name"], "Zoé");
    EXPECT_EQ(Totals[0]["score"].dump(), "20");
    // Zoé's only death, from the second match, by weapon 3.
    EXPECT_EQ(Totals[0]["deaths_by_cause"]["tesla"], 1);
    EXPECT_EQ(Totals[1]["player_name"], "火");
    EXPECT_EQ(Totals[1]["kills"], 1);
    // Two deaths in the first match and one in the second.
    EXPECT_EQ(Totals[1]["deaths"], 3);
    EXPECT_EQ(Totals[1]["deaths_by_cause"]["plasma"], 2);
    EXPECT_EQ(Totals[1]["deaths_by_cause"]["out_of_oxygen"], 1);
    EXPECT_EQ(Totals[1]["shots_by_weapon"]["laser"], 1);
    // A player has a different id in each match, so no single one could stand for the total.
    EXPECT_FALSE(Totals[1].contains("player_id"));
    // Kilo watched only the first match but still belongs in the totals, by name alone.
    EXPECT_EQ(Json["totals"]["spectators"].dump(), R"([{"player_name":"Kilo"}])");
}
