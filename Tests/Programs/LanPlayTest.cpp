// kaz host and kaz join as separate processes on separate machines: network namespaces on a private
// bridge (scripts/lan-net), real UDP between them, the beacon on the bridge. Each test plays a whole
// one-minute match, so these are the slow ones of the suite.

#include "LanNetwork.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>

namespace
{
using namespace std::chrono_literals;
using nlohmann::json;

// A warm-up, one minute of match, the pause, the reload, and room for slow frames.
constexpr auto Whole_Match = 150s;

std::vector<json> Read_Trace(const std::filesystem::path& Path)
{
    std::vector<json> Lines;
    std::istringstream Text(Lan::Read_File(Path));
    for (std::string Line; std::getline(Text, Line);)
    {
        Lines.push_back(json::parse(Line, nullptr, false));
    }
    return Lines;
}

// What the rules say of one machine's trace, whatever the machine.
struct Trace_Facts
{
    std::vector<std::string> States;
    // (killer, victim, weapon) of each kill message, in order.
    std::vector<std::tuple<int, int, int>> Kills;
    std::vector<int> Projectile_Ids;
    std::map<std::string, int> Kills_By_Player;
    std::map<std::string, int> Deaths_By_Player;
    // This machine's player's deaths and respawns, as its controller was told them.
    int Deaths = 0;
    int Respawns = 0;
    std::set<std::string> Players;
    bool Has_Summary = false;
    bool All_Parsed = true;
};

Trace_Facts Read_Facts(const std::filesystem::path& Path)
{
    Trace_Facts Facts;
    bool bFirstMatchOver = false;
    for (const json& Line : Read_Trace(Path))
    {
        if (Line.is_discarded())
        {
            Facts.All_Parsed = false;
            continue;
        }
        const std::string Kind = Line.value("kind", "");
        const std::string Name = Line.value("name", "");
        if (Kind == "match_state")
        {
            Facts.States.push_back(Line.value("state", ""));
            bFirstMatchOver = bFirstMatchOver || Facts.States.back() == "WaitingPostMatch";
        }
        else if (bFirstMatchOver && Kind == "event")
        {
            // Deaths and kills are counted for the first match, the one the summary stands for.
        }
        else if (Kind == "event" && Name == "EventKillMessage")
        {
            const json& Args = Line["args"];
            Facts.Kills.emplace_back(Args.value("PlayerKillerId", -1), Args.value("PlayerKilledId", -1),
                                     Args.value("WeaponType", -1));
        }
        else if (Kind == "event" && (Name == "EventClientDie" || Name == "EventRespawn"))
        {
            ++(Name == "EventClientDie" ? Facts.Deaths : Facts.Respawns);
        }
        else if (Kind == "rpc" && Name == "RPC_SpawnProjectileOnClients")
        {
            Facts.Projectile_Ids.push_back(Line["args"].value("_ProjectileId", -1));
        }
        else if (Kind == "summary")
        {
            Facts.Has_Summary = true;
            for (const json& Player : Line["players"])
            {
                const std::string Player_Name = Player.value("PlayerName", "");
                Facts.Players.insert(Player_Name);
                Facts.Kills_By_Player[Player_Name] = Player.value("m_Kill", 0);
                Facts.Deaths_By_Player[Player_Name] = Player.value("m_Death", 0);
            }
        }
    }
    return Facts;
}

// The trace of a machine whose player (Player) played the match to its end: it started, ended, paused and
// was reloaded; its kill feed is the host's from the moment it joined; its player died as often as the
// host counted, and came back after each death but perhaps the last; its projectiles are the host's.
void Expect_Rules(const Trace_Facts& Machine, const Trace_Facts& Host, const std::string& Name,
                  const std::string& Player)
{
    SCOPED_TRACE(Name);
    ASSERT_TRUE(Host.Deaths_By_Player.contains(Player)) << Player;
    EXPECT_EQ(Machine.Deaths, Host.Deaths_By_Player.at(Player));
    EXPECT_LE(Machine.Respawns, Machine.Deaths);
    EXPECT_GE(Machine.Respawns + 1, Machine.Deaths);
    EXPECT_TRUE(Machine.All_Parsed);
    EXPECT_TRUE(Machine.Has_Summary);
    const auto In_Progress = std::find(Machine.States.begin(), Machine.States.end(), "InProgress");
    ASSERT_NE(In_Progress, Machine.States.end());
    const auto Ended = std::find(In_Progress, Machine.States.end(), "WaitingPostMatch");
    ASSERT_NE(Ended, Machine.States.end()) << "the match never ended here";
    // After the pause the map is opened again: a new world shows its first state.
    EXPECT_NE(std::find_if(Ended + 1, Machine.States.end(),
                           [](const std::string& State)
                           { return State == "EnteringMap" || State == "WaitingToStart"; }),
              Machine.States.end())
        << "no reload after the match";

    ASSERT_LE(Machine.Kills.size(), Host.Kills.size());
    EXPECT_TRUE(
        std::equal(Machine.Kills.begin(), Machine.Kills.end(), Host.Kills.end() - Machine.Kills.size()))
        << "the kill feed here is not the host's";
    for (const auto& [Killer, Victim, Weapon] : Machine.Kills)
    {
        EXPECT_TRUE(Weapon >= -1 && Weapon <= 3) << Weapon;
    }

    const std::set<int> Host_Ids(Host.Projectile_Ids.begin(), Host.Projectile_Ids.end());
    EXPECT_TRUE(std::is_sorted(Machine.Projectile_Ids.begin(), Machine.Projectile_Ids.end()));
    for (const int Id : Machine.Projectile_Ids)
    {
        EXPECT_TRUE(Host_Ids.contains(Id)) << "projectile " << Id << " never spawned on the host";
    }
}

size_t Count_Lines_With(const std::string& Text, const std::string& Part)
{
    size_t Count = 0;
    std::istringstream Lines(Text);
    for (std::string Line; std::getline(Lines, Line);)
    {
        Count += Line.find(Part) != std::string::npos ? 1 : 0;
    }
    return Count;
}

// `kaz browse --json` on a machine: the entries it heard.
json Browse(Lan::Network& Net, const std::string& Machine, const std::string& Label)
{
    Lan::Machine_Process& Browser = Net.start(Machine, Label, {"browse", "--json", "--for", "2.5"});
    EXPECT_EQ(Browser.wait(20s), 0) << Browser.errors();
    return json::parse(Browser.output(), nullptr, false);
}

int Players_Announced(const json& Entries)
{
    for (const json& Entry : Entries)
    {
        if (Entry.value("Name", "") == "LAN test" && Entry.value("Address", "") == Lan::Network::Host_Address)
        {
            return Entry.value("Players_count", -1);
        }
    }
    return -1;
}
} // namespace

TEST(LanPlay, PlayersFindJoinAndPlayAWholeMatchAndTheHostTurnsAwayTheRest)
{
    Lan::Network Net;
    KAZ_REQUIRE_LAN(Net);
    const auto Trace = [&](const std::string& Name) { return Net.file(Name + ".jsonl").string(); };

    Lan::Machine_Process& Host = Net.start("host", "host",
                                           {"host", "--name", "LAN test", "--max", "5", "--time", "1",
                                            "--matches", "1", "--trace", Trace("host")});
    ASSERT_TRUE(Host.wait_for_output("kaz: hosting", 20s)) << Host.errors();

    // Announced at the host's address, with its own player counted.
    const json First = Browse(Net, "client1", "browse-first");
    ASSERT_TRUE(First.is_array()) << First;
    ASSERT_EQ(First.size(), 1u) << First;
    EXPECT_EQ(First[0].value("Max_players", 0), 5);
    EXPECT_EQ(Players_Announced(First), 1);

    // By name, by address, the first found; and a player who will be killed.
    Lan::Machine_Process& Bravo = Net.start(
        "client1", "bravo", {"join", "--match", "LAN test", "--as", "Bravo", "--trace", Trace("bravo")});
    Lan::Machine_Process& Charlie =
        Net.start("client2", "charlie",
                  {"join", Lan::Network::Host_Address, "--as", "Charlie", "--trace", Trace("charlie")});
    Lan::Machine_Process& Delta =
        Net.start("client3", "delta", {"join", "--as", "Delta", "--trace", Trace("delta")});
    Lan::Machine_Process& Echo = Net.start(
        "client3", "echo", {"join", Lan::Network::Host_Address, "--as", "Echo", "--trace", Trace("echo")});
    for (Lan::Machine_Process* Player : {&Bravo, &Charlie, &Delta})
    {
        EXPECT_TRUE(Player->wait_for_output("kaz: joining", 20s)) << Player->errors();
    }
    EXPECT_NE(Bravo.output().find("\"LAN test\" at 10.77.0.1:7777"), std::string::npos) << Bravo.output();

    // The count grows with every login (the beacon carries it from its next send on).
    int Announced = 0;
    for (int Attempt = 0; Attempt < 8 && Announced != 5; ++Attempt)
    {
        Announced = Players_Announced(Browse(Net, "client2", "browse-" + std::to_string(Attempt)));
    }
    EXPECT_EQ(Announced, 5);

    // Full: turned away with the host's text, and the host says so.
    Lan::Machine_Process& Full =
        Net.start("client1", "full", {"join", Lan::Network::Host_Address, "--as", "Foxtrot"});
    EXPECT_EQ(Full.wait(30s), 1);
    EXPECT_NE(Full.errors().find("Match is full !"), std::string::npos) << Full.output() << Full.errors();
    EXPECT_NE(Host.output().find("refused 10.77.0.11: Match is full !"), std::string::npos) << Host.output();

    // A player whose machine dies: logged out after the timeout, gone from every machine; the match goes on.
    EXPECT_TRUE(Echo.wait_for_output("kaz: joined", 20s)) << Echo.output();
    Echo.signal(SIGKILL);
    EXPECT_EQ(Echo.wait(10s), -1);
    EXPECT_TRUE(Host.wait_for_output("Echo dropped (no answer for 10 s)", 20s)) << Host.output();

    // Once the match is over, joining is refused with the host's text until the host stops.
    ASSERT_TRUE(Host.wait_for_output("Match 1 over:", Whole_Match)) << Host.output() << Host.errors();
    Lan::Machine_Process& Late =
        Net.start("client1", "late", {"join", Lan::Network::Host_Address, "--as", "Golf"});
    EXPECT_EQ(Late.wait(30s), 1);
    EXPECT_NE(Late.errors().find("Match is over!"), std::string::npos) << Late.output() << Late.errors();

    EXPECT_EQ(Host.wait(60s), 0) << Host.errors();
    for (Lan::Machine_Process* Player : {&Bravo, &Charlie, &Delta})
    {
        EXPECT_EQ(Player->wait(30s), 0) << Player->errors();
        EXPECT_NE(Player->output().find("Host has left the game."), std::string::npos) << Player->output();
        EXPECT_NE(Player->output().find("Match 1 over:"), std::string::npos) << Player->output();
    }

    const Trace_Facts Host_Facts = Read_Facts(Trace("host"));
    EXPECT_EQ(Count_Lines_With(Host.output(), "] "), Host_Facts.Kills.size()) << "the kill feed printed";
    EXPECT_EQ(Host_Facts.Players, (std::set<std::string>{"Host", "Bravo", "Charlie", "Delta"}));
    EXPECT_TRUE(std::is_sorted(Host_Facts.Projectile_Ids.begin(), Host_Facts.Projectile_Ids.end()));
    const std::map<std::string, std::string> Clients = {
        {"bravo", "Bravo"}, {"charlie", "Charlie"}, {"delta", "Delta"}};
    for (const auto& [Label, Player] : Clients)
    {
        const Trace_Facts Facts = Read_Facts(Trace(Label));
        Expect_Rules(Facts, Host_Facts, Label, Player);
        // Every machine agrees on who played and who scored what; Echo left nothing behind.
        EXPECT_EQ(Facts.Players, Host_Facts.Players) << Label;
        EXPECT_EQ(Facts.Kills_By_Player, Host_Facts.Kills_By_Player) << Label;
    }
}

TEST(LanPlay, MatchFollowsTheRulesWithTenPercentLossAndTheHostStopsOnInterrupt)
{
    Lan::Network Net;
    KAZ_REQUIRE_LAN(Net);
    ASSERT_TRUE(Net.set_loss(10)) << "nftables (scripts/setup) could not drop frames on the bridge";
    const auto Trace = [&](const std::string& Name) { return Net.file(Name + ".jsonl").string(); };

    Lan::Machine_Process& Host = Net.start(
        "host", "host", {"host", "--no-advertise", "--max", "4", "--time", "1", "--trace", Trace("host")});
    ASSERT_TRUE(Host.wait_for_output("kaz: hosting", 20s)) << Host.errors();
    std::vector<Lan::Machine_Process*> Players;
    for (const std::string Machine : {"client1", "client2", "client3"})
    {
        Players.push_back(
            &Net.start(Machine, Machine,
                       {"join", Lan::Network::Host_Address, "--as", Machine, "--trace", Trace(Machine)}));
    }

    // No --matches: the host plays on until it is interrupted; it leaves cleanly, and so do its players.
    ASSERT_TRUE(Host.wait_for_output("Match 1 over:", Whole_Match)) << Host.output() << Host.errors();
    // Past the pause, into the next match's map.
    std::this_thread::sleep_for(15s);
    Host.signal(SIGINT);
    EXPECT_EQ(Host.wait(30s), 0) << Host.errors();
    EXPECT_NE(Host.output().find("kaz: host stopped after 1 match"), std::string::npos) << Host.output();

    const Trace_Facts Host_Facts = Read_Facts(Trace("host"));
    for (size_t Index = 0; Index < Players.size(); ++Index)
    {
        const std::string Name = "client" + std::to_string(Index + 1);
        EXPECT_EQ(Players[Index]->wait(30s), 0) << Players[Index]->errors();
        EXPECT_NE(Players[Index]->output().find("Host has left the game."), std::string::npos);
        Expect_Rules(Read_Facts(Trace(Name)), Host_Facts, Name, Name);
    }
}

TEST(LanPlay, JoinerLeavesCleanlyOnInterruptAndFindsNothingWhereNothingIsAnnounced)
{
    Lan::Network Net(1);
    KAZ_REQUIRE_LAN(Net);
    // Nothing announced: the search gives up after its 10 s and says how else to join.
    Lan::Machine_Process& Lost = Net.start("client1", "lost", {"join"});
    Lan::Machine_Process& Named = Net.start("client1", "named", {"join", "--match", "nowhere"});
    const auto Searching = std::chrono::steady_clock::now();
    EXPECT_EQ(Lost.wait(20s), 1);
    EXPECT_EQ(Named.wait(5s), 1);
    EXPECT_NE(Named.errors().find("No match named \"nowhere\""), std::string::npos) << Named.errors();
    EXPECT_GE(std::chrono::steady_clock::now() - Searching, 10s);
    EXPECT_NE(Lost.output().find("looking for matches on the local network\u2026"), std::string::npos)
        << Lost.output();
    EXPECT_NE(Lost.errors().find("No match on the local network"), std::string::npos) << Lost.errors();
    EXPECT_NE(Lost.errors().find("kaz join ADDRESS"), std::string::npos) << Lost.errors();

    Lan::Machine_Process& Host = Net.start("host", "host", {"host", "--no-advertise", "--max", "2"});
    ASSERT_TRUE(Host.wait_for_output("kaz: hosting", 20s)) << Host.errors();
    Lan::Machine_Process& Player = Net.start("client1", "player", {"join", Lan::Network::Host_Address});
    ASSERT_TRUE(Player.wait_for_output("kaz: joining", 20s));
    std::this_thread::sleep_for(3s);
    Player.signal(SIGINT);
    // Interrupted before the host ended the game: the status of SIGINT.
    EXPECT_EQ(Player.wait(20s), 130) << Player.errors();
    EXPECT_NE(Player.output().find("kaz: left the match"), std::string::npos) << Player.output();
    // The host names who came and went: a default name, the player's id and its machine.
    EXPECT_TRUE(Host.wait_for_output("Player2 left", 10s)) << Host.output();
    EXPECT_NE(Host.output().find("Player2 joined (player 2, 10.77.0.11)"), std::string::npos)
        << Host.output();
    // The slot it left is free again at once (a clean leave is no timeout): a second player fits.
    Lan::Machine_Process& Next = Net.start("client1", "next", {"join", Lan::Network::Host_Address});
    ASSERT_TRUE(Next.wait_for_output("kaz: joining", 20s));
    std::this_thread::sleep_for(3s);
    EXPECT_FALSE(Next.poll()) << "refused: " << Next.errors();
    Next.signal(SIGTERM);
    EXPECT_EQ(Next.wait(20s), 143);
    Host.signal(SIGINT);
    EXPECT_EQ(Host.wait(20s), 0) << Host.errors();
}

namespace
{
// The scoreboard printed after the first match: the lines from "Match 1 over:" to the blank line after.
std::string First_Scoreboard(const std::string& Output)
{
    const size_t Start = Output.find("Match 1 over:");
    if (Start == std::string::npos)
    {
        return "";
    }
    const size_t End = Output.find("\n\n", Start);
    return Output.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
}
} // namespace

// Sixteen machines 60 to 100 ms apart, and a bridge that drops a fifth of all frames in both directions:
// every guest joins, plays the whole match and ends it with exactly the host's scoreboard.
TEST(LanPlay, SixteenPlayersFinishAWholeMatchAtTwentyPercentLossAndEightyMillisecondsApart)
{
    constexpr int Guests = 15;
    Lan::Network Net(Guests);
    KAZ_REQUIRE_LAN(Net);
    ASSERT_TRUE(Net.set_delay(40, 10))
        << "vde_switch and wirefilter (scripts/setup) could not delay the links";
    ASSERT_TRUE(Net.set_loss(20)) << "nftables (scripts/setup) could not drop frames on the bridge";

    Lan::Machine_Process& Host =
        Net.start("host", "host", {"host", "--no-advertise", "--max", "16", "--time", "1", "--matches", "1"});
    ASSERT_TRUE(Host.wait_for_output("kaz: hosting", 20s)) << Host.errors();
    std::vector<Lan::Machine_Process*> Players;
    for (int Index = 1; Index <= Guests; ++Index)
    {
        const std::string Machine = "client" + std::to_string(Index);
        Players.push_back(
            &Net.start(Machine, Machine, {"join", Lan::Network::Host_Address, "--as", Machine}));
    }
    ASSERT_EQ(Host.wait(Whole_Match), 0) << Host.errors();

    const std::string Board = First_Scoreboard(Host.output());
    ASSERT_FALSE(Board.empty()) << Host.output();
    int Finished = 0;
    for (int Index = 0; Index < Guests; ++Index)
    {
        const std::string Name = "client" + std::to_string(Index + 1);
        // The host's goodbye may be lost on such a network: then the guest learns of its leaving by the
        // timeout (exit status 1, and it says so) instead of being told (0).
        const std::optional<int> Status = Players[static_cast<size_t>(Index)]->wait(30s);
        EXPECT_TRUE(Status == 0 || Status == 1) << Name;
        const std::string Said =
            Players[static_cast<size_t>(Index)]->output() + Players[static_cast<size_t>(Index)]->errors();
        const char* const Ending =
            Status == 0 ? "Host has left the game." : "Lost the connection to the host (no answer for 10 s).";
        EXPECT_NE(Said.find(Ending), std::string::npos) << Name << ": " << Said;
        EXPECT_NE(Board.find(Name), std::string::npos) << Name << " is not on the host's scoreboard";
        const std::string Seen = First_Scoreboard(Players[static_cast<size_t>(Index)]->output());
        EXPECT_EQ(Seen, Board) << Name;
        Finished += Seen == Board ? 1 : 0;
    }
    std::cout << Finished << " of " << Guests << " guests finished with the host's scoreboard\n";
}

namespace
{
// A process's kill feed, match by match: the "[MM:SS] ..." lines printed before each "Match N over:"
// (the last entry holds what came after the last board), and each board's text.
struct Feed_By_Match
{
    std::vector<std::vector<std::string>> Kills = {{}};
    std::vector<std::string> Boards;
};

Feed_By_Match Read_Feed(const std::string& Output)
{
    Feed_By_Match Feed;
    std::istringstream Lines(Output);
    for (std::string Line; std::getline(Lines, Line);)
    {
        if (Line.size() > 8 && Line[0] == '[' && Line[3] == ':' && Line[6] == ']')
        {
            Feed.Kills.back().push_back(Line);
        }
        else if (Line.rfind("Match ", 0) == 0 && Line.find(" over:") != std::string::npos)
        {
            std::string Board;
            while (std::getline(Lines, Line) && !Line.empty())
            {
                Board += Line + "\n";
            }
            Feed.Boards.push_back(Board);
            Feed.Kills.emplace_back();
        }
    }
    return Feed;
}

// Whether some line of the text holds every one of the parts.
bool Has_Line_With(const std::string& Text, std::initializer_list<std::string> Parts)
{
    std::istringstream Lines(Text);
    for (std::string Line; std::getline(Lines, Line);)
    {
        if (std::all_of(Parts.begin(), Parts.end(),
                        [&Line](const std::string& Part) { return Line.find(Part) != std::string::npos; }))
        {
            return true;
        }
    }
    return false;
}
} // namespace

// Hosting for friends: the host waits for three players, names every arrival and departure, answers its
// console; two guests and, in the second match, a late one read the same feed with the same stamps, each
// board after its match's kills; FinishMatch on the host's console ends the match everywhere.
TEST(LanPlay, HostedForFriendsEveryMachineReadsTheHostsFeedAndTheHostTellsWhoComesAndGoes)
{
    Lan::Network Net(3);
    KAZ_REQUIRE_LAN(Net);
    Lan::Machine_Process& Host =
        Net.start("host", "host",
                  {"host", "--name", "Friday LAN", "--wait", "3", "--time", "1", "--matches", "2"}, true);
    ASSERT_TRUE(Host.wait_for_output("waiting for players (1/3)", 20s)) << Host.output() << Host.errors();
    EXPECT_NE(Host.output().find("guests join with: kaz join 10.77.0.1\n"), std::string::npos)
        << Host.output();

    Lan::Machine_Process& Bravo =
        Net.start("client1", "bravo", {"join", "--match", "Friday LAN", "--as", "Bravo"});
    ASSERT_TRUE(Host.wait_for_output("waiting for players (2/3)", 30s)) << Host.output();
    EXPECT_TRUE(Bravo.wait_for_output("kaz: joined \"Friday LAN\" as Bravo (player 2)", 10s))
        << Bravo.output();
    // The lobby holds the match: a console look shows the one guest in and the warm-up held.
    ASSERT_TRUE(Host.send("status"));
    ASSERT_TRUE(Host.wait_for_output("match: waiting for players (2/3)", 10s)) << Host.output();
    EXPECT_TRUE(Has_Line_With(Host.output(), {"Bravo", "10.77.0.11", " ms"})) << Host.output();
    ASSERT_TRUE(Host.send("what now"));
    EXPECT_TRUE(Host.wait_for_output("commands: status, FinishMatch, kick NAME|ID, quit\n", 10s));
    EXPECT_EQ(Read_Feed(Host.output()).Kills[0].size(), 0u) << "the match started before its players";

    // A second guest asks for the same name: it is told the one it got.
    Lan::Machine_Process& Charlie = Net.start("client2", "charlie", {"join", "10.77.0.1", "--as", "Bravo"});
    ASSERT_TRUE(Host.wait_for_output("waiting for players (3/3)", 30s)) << Host.output();
    EXPECT_TRUE(Charlie.wait_for_output("kaz: joined 10.77.0.1 as Bravo (2) (player 3)", 10s))
        << Charlie.output();
    ASSERT_TRUE(Host.wait_for_output("Match 1 over:", Whole_Match)) << Host.output() << Host.errors();

    // The second match starts right after the reload; a late guest comes in, one more is kicked out.
    std::this_thread::sleep_for(13s);
    Lan::Machine_Process& Delta = Net.start("client3", "delta", {"join", "10.77.0.1", "--as", "Delta"});
    ASSERT_TRUE(Delta.wait_for_output("kaz: joined", 20s)) << Delta.output() << Delta.errors();
    Lan::Machine_Process& Echo = Net.start("client3", "echo", {"join", "10.77.0.1", "--as", "Echo"});
    ASSERT_TRUE(Echo.wait_for_output("kaz: joined", 20s)) << Echo.output() << Echo.errors();
    ASSERT_TRUE(Host.send("kick Echo"));
    EXPECT_EQ(Echo.wait(10s), 1);
    EXPECT_NE(Echo.errors().find("Kicked by the host."), std::string::npos) << Echo.output() << Echo.errors();
    EXPECT_TRUE(Host.wait_for_output("Echo was kicked\n", 10s)) << Host.output();
    ASSERT_TRUE(Host.send("status"));
    ASSERT_TRUE(Host.wait_for_output("match: playing", 10s)) << Host.output();
    EXPECT_TRUE(Has_Line_With(Host.output(), {"Delta", "10.77.0.13", " ms"})) << Host.output();

    // Let the late guest see a kill or two, then end the match from the console, well before its time.
    const size_t Kills_Before = Read_Feed(Host.output()).Kills[1].size();
    for (int Second = 0; Second < 25 && Read_Feed(Host.output()).Kills[1].size() < Kills_Before + 2; ++Second)
    {
        std::this_thread::sleep_for(1s);
    }
    ASSERT_TRUE(Host.send("FinishMatch"));
    for (Lan::Machine_Process* Machine : {&Host, &Bravo, &Charlie})
    {
        EXPECT_TRUE(Machine->wait_for_output("Match 2 over:", 15s)) << Machine->output();
    }
    // The late guest counts the matches it played.
    EXPECT_TRUE(Delta.wait_for_output("Match 1 over:", 15s)) << Delta.output();
    EXPECT_EQ(Host.wait(60s), 0) << Host.errors();
    for (Lan::Machine_Process* Guest : {&Bravo, &Charlie, &Delta})
    {
        EXPECT_EQ(Guest->wait(30s), 0) << Guest->errors();
        EXPECT_NE(Guest->output().find("Host has left the game."), std::string::npos) << Guest->output();
    }

    const std::string Said = Host.output();
    for (const char* Line : {"Bravo joined (player 2, 10.77.0.11)\n",
                             "Bravo (2) joined (player 3, 10.77.0.12)\n", "Echo was kicked\n"})
    {
        EXPECT_NE(Said.find(Line), std::string::npos) << Line << "\n" << Said;
    }
    EXPECT_TRUE(Has_Line_With(Said, {"Delta joined (player ", ", 10.77.0.13)"})) << Said;
    // Each joined once: the reload in between logs everyone in again, silently.
    EXPECT_EQ(Count_Lines_With(Said, "Bravo joined"), 1u) << Said;

    // Every guest's feed is the host's, stamp for stamp and in order, each board after its match's kills
    // and no kill after the last board; the late guest's starts where it came in.
    const Feed_By_Match Host_Feed = Read_Feed(Said);
    ASSERT_EQ(Host_Feed.Boards.size(), 2u) << Said;
    EXPECT_FALSE(Host_Feed.Kills[0].empty()) << "no kill in a whole match";
    const auto Expect_Same_Feed =
        [&Host_Feed](const Feed_By_Match& Guest, const std::string& Name, size_t First)
    {
        SCOPED_TRACE(Name);
        ASSERT_EQ(Guest.Boards.size() + First, Host_Feed.Boards.size());
        EXPECT_TRUE(Guest.Kills.back().empty()) << "a kill after the last board";
        for (size_t Match = First; Match < Host_Feed.Boards.size(); ++Match)
        {
            const std::vector<std::string>& Seen = Guest.Kills[Match - First];
            const std::vector<std::string>& Host_Kills = Host_Feed.Kills[Match];
            ASSERT_LE(Seen.size(), Host_Kills.size()) << "match " << Match + 1;
            // A guest from the start sees the whole feed; the late one the part since it came.
            const size_t Skipped = First == 0 && Match == 0 ? 0 : Host_Kills.size() - Seen.size();
            EXPECT_EQ(Seen, std::vector<std::string>(
                                Host_Kills.begin() + static_cast<std::ptrdiff_t>(Skipped), Host_Kills.end()))
                << "match " << Match + 1;
            EXPECT_EQ(Guest.Boards[Match - First], Host_Feed.Boards[Match]) << "match " << Match + 1;
        }
    };
    Expect_Same_Feed(Read_Feed(Bravo.output()), "Bravo", 0);
    Expect_Same_Feed(Read_Feed(Charlie.output()), "Charlie", 0);
    const Feed_By_Match Late = Read_Feed(Delta.output());
    EXPECT_FALSE(Late.Kills[0].empty()) << "the late guest saw no kill";
    Expect_Same_Feed(Late, "Delta", 1);
}
