#pragma once
// FLanMachine: the one machine of a `kaz host` or `kaz join` process: a runtime on the wall clock with
// one machine ("host" or "client") and its game instance, stepped once a frame (FrameSeconds) by the
// runtime's frame pacer. It watches
// its machine as `kaz match` watches its own: the kill feed of this machine's player, each match's end
// with the standing, and the JSON Lines trace when asked for.

#include "Game/Match/KillFeed.h"
#include "Game/Match/MatchCounter.h"
#include "Game/Match/MatchRecorder.h"
#include "Game/Match/MatchTraceWriter.h"
#include "Game/Match/Scoreboard.h"
#include "Runtime/FramePacer.h"
#include "Runtime/GameInstance.h"
#include "Runtime/Runtime.h"

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class FLanMachine
{
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    // Server: a listen server named "host"; otherwise a client named "client". A bot flies for the
    // machine's player: BotIndex is the player's place (0 for the host's own), which sets its temperament;
    // Seed seeds the runtime and the bot's draws.
    FLanMachine(bool bServer, uint32 Seed, int32 BotIndex);
    FLanMachine(const FLanMachine&) = delete;
    FLanMachine& operator=(const FLanMachine&) = delete;
    ~FLanMachine();

    // Called with each death announced to this machine's player, as it is announced, stamped with the
    // replicated match clock.
    std::function<void(const FKillFeedEntry&)> OnKill;
    // Called when a match ends here (see FMatchCounter), numbered from 1, at the end of the frame that
    // showed the end (after the kills announced in it).
    std::function<void(int32 Match, const FScoreboard&)> OnMatchEnded;

    // Writes the trace to Path; call before the game starts. False with the reason when it cannot.
    bool OpenTrace(const std::string& Path, std::string& OutError);

    // The process's machine for a host or join session: its kill feed and match ends go to the
    // session's handlers (read as each arrives, so a session may set them after starting), and its trace
    // opens when a path is given. Empty, with OutError set, when the trace cannot be opened.
    static std::unique_ptr<FLanMachine>
    Create(bool bServer, uint32 Seed, int32 BotIndex, const std::string& TracePath,
           const std::function<void(const FKillFeedEntry&)>& SessionOnKill,
           const std::function<void(int32, const FScoreboard&)>& SessionOnMatchEnded, std::string& OutError);

    FRuntime& GetRuntime() { return Runtime; }
    FMachine& GetMachine() const { return *Machine; }
    FGameInstance& GetGame() const { return *Game; }

    // Waits for the frame's time to come (at most one frame), then steps it.
    void StepFrame();
    // Steps a frame at once: for a machine stepped within another one's frame, whose pacer has waited.
    void StepFrameNow();

    // The standing as this machine's player states hold it.
    FScoreboard GetStanding() const;
    int32 GetMatchesEnded() const { return Counter.GetMatchesEnded(); }
    std::optional<MatchState::Type> GetMatchState() const;

    // Ends the trace with its summary (the standing of the last match that ended, else the current one),
    // once, and stops watching; the game goes on existing.
    void Finish();

private:
    void OnMatchStateChanged(MatchState::Type State);

    bool bServer;
    FRuntime Runtime;
    FMachine* Machine = nullptr;
    std::unique_ptr<FGameInstance> Game;
    std::ofstream TraceFile;
    std::unique_ptr<FMatchTraceWriter> Writer;
    std::unique_ptr<FMatchRecorder> Recorder;
    bool bFinished = false;
    // This machine's matches.
    FMatchCounter Counter;
    // A match ended during the frame being stepped: its board is told once the frame is over.
    bool bMatchEndPending = false;
    // The standing when the last match ended: the trace's summary (the map reloaded after it holds
    // only the players who logged in again).
    std::optional<FScoreboard> LastStanding;
    FFramePacer Pacer;
};
