/*
 * Runs one process's side of a LAN match, host or client: a machine in its own runtime, its bot
 * pilot, the game instance and a recorder that turns the machine's events into callbacks and an
 * optional trace. StepFrame waits for the wall clock and steps the runtime, then the recorder, and
 * last tells of a match that ended. Finish closes the trace and stops the recorder, but leaves the
 * game running.
 */
#include "Game/Lan/LanMachine.h"

#include "Content/Bots/BotSettings.h"
#include "Framework/GameState.h"
#include "GameModes/DefaultPlayerState.h"
#include "Object/ScriptEventLog.h"
#include "World/World.h"

FLanMachine::FLanMachine(bool bInServer, uint32 Seed, int32 BotIndex)
    : bServer(bInServer),
      Runtime(FRuntimeSettings{.Seed = Seed, .ClockMode = EClockMode::Wall, .StepSeconds = FrameSeconds}),
      Pacer(FrameSeconds)
{
    Machine = &Runtime.AddMachine(bServer ? "host" : "client", bServer ? NM_ListenServer : NM_Client);
    {
        // The kill feed and the trace hear the script events as they are raised: none is kept.
        FMachineScope Scope(Machine->GetContext());
        FScriptEventLog::SetCapacity(0);
    }
    EnableBotPilot(Machine->GetContext(), BotIndex, Seed);
    Game = std::make_unique<FGameInstance>(Runtime, *Machine);
    Recorder = std::make_unique<FMatchRecorder>(nullptr);
    Recorder->OnMatchState = [this](FMachine&, MatchState::Type State) { OnMatchStateChanged(State); };
    Recorder->OnKill = [this](const FKillFeedEntry& Entry)
    {
        if (OnKill)
        {
            OnKill(Entry);
        }
    };
    // Watching starts without a writer, so kills and match ends are reported even when no trace is
    // opened.
    Recorder->Watch(*Machine, bServer, true);
}

FLanMachine::~FLanMachine()
{
    Recorder.reset();
    Game.reset();
}

bool FLanMachine::OpenTrace(const std::string& Path, std::string& OutError)
{
    TraceFile.open(Path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!TraceFile)
    {
        OutError = "cannot write the trace to " + Path;
        return false;
    }
    Writer = std::make_unique<FMatchTraceWriter>(TraceFile);
    // A recorder with the writer replaces the one without; the callbacks stay the same.
    auto Traced = std::make_unique<FMatchRecorder>(Writer.get());
    // The callbacks must move before the old recorder is destroyed; it also stops watching before
    // its successor starts, so the two never watch the machine together.
    Traced->OnMatchState = std::move(Recorder->OnMatchState);
    Traced->OnKill = std::move(Recorder->OnKill);
    Recorder->StopWatching();
    Recorder = std::move(Traced);
    Recorder->Watch(*Machine, bServer, true);
    return true;
}

void FLanMachine::StepFrame()
{
    Pacer.WaitForFrame();
    StepFrameNow();
}

void FLanMachine::StepFrameNow()
{
    Runtime.StepFrame();
    if (Recorder)
    {
        Recorder->AfterFrame();
    }
    // The board comes after every kill the frame announced: on a guest the end of the match may be seen
    // in the frame that also brings its last kills.
    if (bMatchEndPending)
    {
        bMatchEndPending = false;
        LastStanding = GetStanding();
        if (OnMatchEnded)
        {
            OnMatchEnded(Counter.GetMatchesEnded(), *LastStanding);
        }
    }
}

void FLanMachine::OnMatchStateChanged(MatchState::Type State)
{
    const UWorld* World = Machine->GetWorld();
    // The counter decides which state change ends a match; here the end is only marked, for
    // StepFrameNow to report.
    if (Counter.OnMatchState(State, World ? World->GetTimeSecondsPrecise() : 0.0) ==
        FMatchCounter::EChange::Ended)
    {
        bMatchEndPending = true;
    }
}

// Without a world or game state the board is empty, not an error.
FScoreboard FLanMachine::GetStanding() const
{
    TArray<FScoreboardEntry> Entries;
    const UWorld* World = Machine->GetWorld();
    const AGameState* GameState = World ? World->GetGameState() : nullptr;
    if (GameState)
    {
        for (const APlayerState* Player : GameState->PlayerArray)
        {
            if (const auto* State = Cast<ADefaultPlayerState>(Player))
            {
                Entries.Add({State->PlayerId, State->PlayerName, State->m_Kill, State->m_Death, State->Score,
                             State->m_IsSpectate});
            }
        }
    }
    return FScoreboard(Entries);
}

std::optional<MatchState::Type> FLanMachine::GetMatchState() const
{
    const UWorld* World = Machine->GetWorld();
    const AGameState* GameState = World ? World->GetGameState() : nullptr;
    return GameState ? std::optional<MatchState::Type>(GameState->GetMatchState()) : std::nullopt;
}

void FLanMachine::Finish()
{
    // The session may finish on an outcome, on leaving and again when destroyed; the summary must
    // be written once.
    if (bFinished)
    {
        return;
    }
    bFinished = true;
    if (Writer)
    {
        // Once a match has ended, its board is the one written: stopping in the middle of match 2
        // still records match 1. Before that, the current standing is used.
        const FScoreboard Standing = LastStanding ? *LastStanding : GetStanding();
        TArray<FScoreboardEntry> Players;
        for (const FScoreboardRow& Row : Standing.GetRows())
        {
            Players.Add(Row.Entry);
        }
        for (const FScoreboardEntry& Spectator : Standing.GetSpectators())
        {
            Players.Add(Spectator);
        }
        Writer->WriteSummary(Players, Runtime.GetFrame());
        Writer->Flush();
    }
    if (Recorder)
    {
        Recorder->StopWatching();
    }
}

// The lambdas keep references to the session's two callbacks, so those must outlive the machine;
// being looked up at each call, they may be set or replaced after Create. Empty ones are skipped.
std::unique_ptr<FLanMachine>
FLanMachine::Create(bool bServer, uint32 Seed, int32 BotIndex, const std::string& TracePath,
                    const std::function<void(const FKillFeedEntry&)>& SessionOnKill,
                    const std::function<void(int32, const FScoreboard&)>& SessionOnMatchEnded,
                    std::string& OutError)
{
    auto Machine = std::make_unique<FLanMachine>(bServer, Seed, BotIndex);
    Machine->OnKill = [&SessionOnKill](const FKillFeedEntry& Entry)
    {
        if (SessionOnKill)
        {
            SessionOnKill(Entry);
        }
    };
    Machine->OnMatchEnded = [&SessionOnMatchEnded](int32 Match, const FScoreboard& Standing)
    {
        if (SessionOnMatchEnded)
        {
            SessionOnMatchEnded(Match, Standing);
        }
    };
    // An empty path plays without a trace; a path that cannot be opened destroys the new machine,
    // and OutError holds the reason.
    if (!TracePath.empty() && !Machine->OpenTrace(TracePath, OutError))
    {
        return nullptr;
    }
    return Machine;
}
