#pragma once
// FLanJoinSession: `kaz join`: this process is one player's machine in a LAN match. Given an address it
// joins it; otherwise it listens for the beacons (up to SearchSeconds) and joins the match of the name
// asked for as soon as it is heard, or, with no name, the first of the list sorted by name once a whole
// beacon interval has passed (or as soon as one is heard after that). It plays until the host goes away
// (it ended the connection, or fell silent for the timeout), the host refuses or kicks it, or it leaves.
//
//   FLanJoinSession Join(Settings);
//   if (!Join.Start(Error)) ...;
//   while (!Stop_Requested() && Join.StepFrame()) {}
//   if (Stop_Requested()) Join.Leave();
//   return Join.GetExitStatus();

#include "Game/Lan/LanJoinSettings.h"
#include "Game/Lan/LanMachine.h"

#include <functional>
#include <memory>
#include <string>

enum class ELanJoinOutcome : uint8
{
    // Still searching, connecting or playing.
    None,
    // No match (of that name) was heard in time.
    NotFound,
    // Nobody answered at the address.
    Unreachable,
    // The host refused the player (its text is the outcome's text).
    Refused,
    // The host closed the connection: it ended its last match or was stopped.
    HostLeft,
    // The host fell silent for the timeout.
    HostLost,
    // The host threw this player out (the outcome's text is its reason).
    Kicked,
    // This player left (Leave).
    Left,
};

class FLanJoinSession
{
public:
    // What a player is told when the host ends the connection.
    static constexpr const char* HostLeftText = "Host has left the game.";
    // What a player is told when the host falls silent: this, then the timeout, in seconds, then " s).".
    static constexpr const char* HostLostText = "Lost the connection to the host (no answer for ";

    explicit FLanJoinSession(FLanJoinSettings InSettings);
    FLanJoinSession(const FLanJoinSession&) = delete;
    FLanJoinSession& operator=(const FLanJoinSession&) = delete;
    ~FLanJoinSession();

    std::function<void(const FKillFeedEntry&)> OnKill;
    std::function<void(int32 Match, const FScoreboard&)> OnMatchEnded;
    // The match chosen: its address, and its name as announced (empty when the address was given).
    std::function<void(const FString& Address, const FString& Name)> OnJoining;
    // Once, when the host has logged this player in and the player's record has arrived: the name and id
    // the host gave it (the name may differ from the one asked for: another player may hold it).
    std::function<void(const FString& PlayerName, int32 PlayerId)> OnJoined;

    // Opens the trace and starts searching or connecting; false with the reason when it cannot.
    bool Start(std::string& OutError);
    // Steps one frame (in time with the wall clock); false once the session is over.
    bool StepFrame();
    // Leaves the match cleanly: the host hears that this player left.
    void Leave();

    ELanJoinOutcome GetOutcome() const { return Outcome; }
    // What the player is told of the outcome: the refusal's or the kick's text, HostLeftText, the host
    // lost, or why it could not join.
    const FString& GetOutcomeText() const { return OutcomeText; }
    // 0 when the host ended the game or the player left; 1 otherwise.
    int GetExitStatus() const;
    bool IsJoined() const;
    // Null before Start.
    FLanMachine* GetMachine() const { return Machine.get(); }

private:
    void Search();
    void Connect(const FString& Address, const FString& Name);
    void WatchConnection();
    void TellJoined();
    void End(ELanJoinOutcome NewOutcome, FString Text);

    FLanJoinSettings Settings;
    std::unique_ptr<FLanMachine> Machine;
    bool bSearching = false;
    bool bConnected = false;
    // The game time the search began, on the machine's runtime clock.
    double SearchStart = 0.0;
    FString Target;
    bool bToldJoined = false;
    ELanJoinOutcome Outcome = ELanJoinOutcome::None;
    FString OutcomeText;
};
