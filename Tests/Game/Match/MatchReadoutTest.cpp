// What a match run shows a person: its settings' checks and URLs, the kill feed lines, the scoreboard.

#include "Game/Match/KillFeed.h"
#include "Game/Match/MatchSettings.h"
#include "Game/Match/Scoreboard.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(MatchSettings, ChecksEveryLimit)
{
    const auto With = [](auto Change)
    {
        FMatchSettings Settings;
        Change(Settings);
        return Settings.Check();
    };
    EXPECT_EQ(With([](FMatchSettings&) {}), "");
    EXPECT_EQ(With([](FMatchSettings& S) { S.Players = 1; }), "");
    EXPECT_EQ(With([](FMatchSettings& S) { S.Players = 16, S.Spectators = 8, S.LatePlayers = 15; }), "");
    EXPECT_EQ(With([](FMatchSettings& S) { S.LossPercent = 100.0, S.MaxFrags = 0, S.GameMinutes = 1; }), "");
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
        EXPECT_EQ(Problem.find('\n'), std::string::npos) << Case;
    }
}

TEST(MatchSettings, HostCountsSpectatorsAmongThePlayers)
{
    FMatchSettings Settings;
    Settings.Players = 6;
    Settings.Spectators = 2;
    EXPECT_EQ(Settings.GetHostUrl("Alpha").ToUtf8(),
              "/Game/Maps/Arena?Vavad_Players_Count=8?Vavad_Name=Alpha");
    Settings.GameMinutes = 2;
    Settings.MaxFrags = 0;
    EXPECT_EQ(Settings.GetHostUrl("Alpha").ToUtf8(),
              "/Game/Maps/Arena?Vavad_Players_Count=8?Vavad_Game_Time=2?Vavad_Max_Frags=0?Vavad_Name=Alpha");
    EXPECT_EQ(FMatchSettings::GetJoinOptions("Bravo", false).ToUtf8(), "?Vavad_Name=Bravo");
    EXPECT_EQ(FMatchSettings::GetJoinOptions("Kilo", true).ToUtf8(), "?Vavad_Name=Kilo?Vavad_Spectator");
}

TEST(KillFeed, LinesWithTheMatchClock)
{
    const struct
    {
        FKillFeedEntry Entry;
        std::string Line;
    } Cases[] = {
        {{133.9, 2, "Bravo", 4, "Delta", 1, false}, "[02:13] Bravo killed Delta with plasma"},
        {{140.0, -1, "", 5, "Echo", -1, true}, "[02:20] Echo died"},
        {{0.0, 1, "Alpha", 2, "Bravo", 0, false}, "[00:00] Alpha killed Bravo with laser"},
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
    EXPECT_EQ(Board.GetTotalKills(), 10);
    EXPECT_EQ(Board.GetTotalDeaths(), 16);
    ASSERT_EQ(Board.GetSpectators().Num(), 1);

    EXPECT_EQ(Board.ToText(), "RANK  NAME     KILLS  DEATHS  SCORE\n"
                              "   1  Bravo        4       1     40\n"
                              "   2  Delta        2       3     20\n"
                              "   3  Alpha        2       5     20\n"
                              "   3  Charlie      2       5     20\n"
                              "   5  Echo         0       2      0\n"
                              "Spectators: Kilo\n");
    const nlohmann::ordered_json Json = Board.ToJson();
    EXPECT_EQ(Json["players"][0].dump(),
              R"({"rank":1,"PlayerId":2,"PlayerName":"Bravo","m_Kill":4,"m_Death":1,"Score":40.0})");
    EXPECT_EQ(Json["spectators"].dump(), R"([{"PlayerId":5,"PlayerName":"Kilo"}])");
}
