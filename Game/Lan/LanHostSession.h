#pragma once
// FLanHostSession: `kaz host`: this process is the listen server of a LAN match, with its own bot
// player. It opens the arena with the match options, listens for players on the game's UDP port,
// announces the match with the beacon (name, players count, most players; every login refreshes the
// count), and plays match after match through the restarts. It is over once the settings' number of
// matches has been played, the map reloaded after the last one and every player back in it (or 15 s
// given to them), or when it is stopped; stopping ends the beacon and closes every player's
// connection.
//
// With the settings' WaitPlayers above 1, the first match stays in its warm-up (the game mode's clock
// held) until that many players are in; its warm-up then runs as usual. The session tells who joins
// (once per player, not at every reload), leaves, drops or is kicked, and who is turned away, and
// answers the host console's questions (status, kick).
//
//   FLanHostSession Host(Settings);
//   Host.OnKill = ...; Host.OnMatchEnded = ...;
//   if (!Host.Start(Error)) ...;
//   while (!Stop_Requested() && Host.StepFrame()) {}
//   Host.Stop();

#include "Game/Lan/LanHostBots.h"
#include "Game/Lan/LanHostEndpoint.h"
#include "Game/Lan/LanHostSettings.h"
#include "Game/Lan/LanMachine.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// One player as the host sees it.
struct FLanHostPlayer
{
    int32 PlayerId = -1;
    FString Name;
    // Its machine's address without the port; empty for the host's own player.
    FString Address;
    // Round trip to its machine in milliseconds; -1 for the host's own player (or when unknown).
    int32 RoundTripMs = -1;
    int32 Kills = 0;
    int32 Deaths = 0;
    float Score = 0.f;
    bool bSpectator = false;
};

enum class ELanLeave : uint8
{
    // Its machine said goodbye.
    Left,
    // Its machine went silent for the timeout.
    Dropped,
    // The host kicked it.
    Kicked,
};

struct FLanHostStatus
{
    // The players in the host's world, in the order they entered it (the host's own first).
    TArray<FLanHostPlayer> Players;
    std::optional<MatchState::Type> State;
    // The match clock: the seconds left of the warm-up, the match or the pause.
    int32 RemainingSeconds = 0;
    // While the first match waits for its players: how many are in, and how many it waits for.
    std::optional<std::pair<int32, int32>> Waiting;
};

class FLanHostSession
{
public:
    // What a kicked player is told.
    static constexpr const char* KickedText = "Kicked by the host.";

    explicit FLanHostSession(FLanHostSettings InSettings);
    FLanHostSession(const FLanHostSession&) = delete;
    FLanHostSession& operator=(const FLanHostSession&) = delete;
    ~FLanHostSession();

    std::function<void(const FKillFeedEntry&)> OnKill;
    std::function<void(int32 Match, const FScoreboard&)> OnMatchEnded;
    // While the first match waits: at the start and whenever the count of players in changes.
    std::function<void(int32 Present, int32 Wanted)> OnWaiting;
    // A remote player logged in for the first time in this session.
    std::function<void(const FLanHostPlayer&)> OnPlayerJoined;
    // A remote player has gone (as it last was known).
    std::function<void(const FLanHostPlayer&, ELanLeave How)> OnPlayerLeft;
    // A machine was turned away (its address without the port) with the text it was sent.
    std::function<void(const FString& Address, const FString& Text)> OnRefused;

    // Opens the trace, the port and the map, then starts the beacon; false with the reason when it
    // cannot.
    bool Start(std::string& OutError);
    // Steps one frame (in time with the wall clock); false once the session is over.
    bool StepFrame();
    // Ends the trace, the beacon and every connection. Safe to call more than once.
    void Stop();

    // The host console's questions and orders, between frames.
    FLanHostStatus GetStatus() const;
    // Ends the match in progress (the game mode's FinishMatch); false when none is in progress.
    bool FinishMatch();
    // Kicks the remote player whose id (in decimal) or name Who is: it is told KickedText and its
    // connection closes after this frame. False with the reason when there is no such remote player.
    bool Kick(const FString& Who, FString& OutProblem);

    const FLanHostSettings& GetSettings() const { return Settings; }
    // The UDP port players join on (the one the system chose when asked for port 0).
    uint16 GetPort() const { return Port; }
    // Players logged in, the host's own included.
    int32 GetPlayerCount() const;
    int32 GetMatchesEnded() const;
    // Null before Start and after Stop.
    FLanMachine* GetMachine() const { return Machine.get(); }

private:
    // A remote player known to have logged in, by its connection.
    struct FRosterEntry
    {
        FLanHostPlayer Player;
        bool bKicked = false;
    };

    void CloseConnections();
    // The host's frame, then its bots' in the same frame.
    void StepMachines();
    void WatchLobby();
    void WatchPlayers();
    void CloseKicked();
    FLanHostPlayer DescribeRemote(const FNetConnection& Connection) const;
    int32 CountPlayersIn() const;

    FLanHostSettings Settings;
    std::unique_ptr<FLanMachine> Machine;
    std::unique_ptr<FLanHostBots> Bots;
    uint16 Port = 0;
    bool bAdvertising = false;
    // Owned by the network driver, which lives as long as Machine.
    FLanHostEndpoint* HostEndpoint = nullptr;
    std::map<FConnectionId, FRosterEntry> Roster;
    // Kicked connections close once the frame's flush has sent them the reason.
    TArray<FConnectionId> KickedToClose;
    // The first match waits for its players; the last count told.
    bool bLobbyOpen = false;
    int32 LobbyCountTold = -1;
    // When the map was opened again after the last match (runtime seconds).
    std::optional<double> ReloadedAt;
    static constexpr double ReloadGraceSeconds = 15.0;
    // How long the host keeps sending after it closed its connections.
    static constexpr double CloseSeconds = 2.0;
};
