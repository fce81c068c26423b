#include "Game/Match/MatchRunner.h"

#include "Content/Bots/BotSettings.h"
#include "Core/DebugMessage.h"
#include "Core/Log.h"
#include "Game/Match/MatchCounter.h"
#include "Game/Match/MatchRecorder.h"
#include "Game/Match/MatchTraceWriter.h"
#include "GameModes/DeathMatch_GameState.h"
#include "GameModes/DefaultPlayerState.h"
#include "Net/InProcessNetwork.h"
#include "Net/RemoteCallLog.h"
#include "Object/ScriptEventLog.h"
#include "Runtime/GameInstance.h"

#include <algorithm>
#include <vector>

namespace
{
// The records each machine keeps for reading back. The trace and the kill feed hear them as they are
// made, so a machine keeps none: a long run's memory stays flat, and without a trace no record is made.
constexpr int32 KeptRecords = 0;

// After the host has reloaded the map for the last time, how long the clients get to follow it.
constexpr double FollowSeconds = 30.0;
// A match that has not ended this long after its round should have is given up.
constexpr double OverrunSeconds = 120.0;

FNetConditions ConditionsOf(const FMatchSettings& Settings)
{
    FNetConditions Conditions;
    Conditions.LatencySeconds = Settings.LatencyMs / 1000.0;
    Conditions.JitterSeconds = Settings.JitterMs / 1000.0;
    Conditions.LossRate = Settings.LossPercent / 100.0;
    return Conditions;
}

void KeepFewRecords(FMachine& Machine)
{
    FMachineScope Scope(Machine.GetContext());
    FScriptEventLog::SetCapacity(KeptRecords);
    FRemoteCallLog::SetCapacity(KeptRecords);
    FDebugMessages::SetCapacity(KeptRecords);
    FLog::SetCapacity(KeptRecords);
}
} // namespace

FString FMatchRunner::GetPlayerName(int32 Index)
{
    static const char* const Names[] = {
        "Alpha",   "Bravo", "Charlie", "Delta",  "Echo",     "Foxtrot", "Golf",   "Hotel",  "India",
        "Juliett", "Kilo",  "Lima",    "Mike",   "November", "Oscar",   "Papa",   "Quebec", "Romeo",
        "Sierra",  "Tango", "Uniform", "Victor", "Whiskey",  "Xray",    "Yankee", "Zulu"};
    constexpr int32 Count = static_cast<int32>(sizeof(Names) / sizeof(Names[0]));
    if (Index >= 0 && Index < Count)
    {
        return Names[Index];
    }
    return FString::Printf("Player%i", Index + 1);
}

class FMatchRunner::FImpl
{
public:
    explicit FImpl(FMatchRunner& InOwner)
        : Owner(InOwner), Settings(InOwner.Settings),
          Runtime(FRuntimeSettings{.Seed = Settings.Seed,
                                   .ClockMode = Settings.bRealtime ? EClockMode::Wall : EClockMode::Virtual,
                                   .StepSeconds = Settings.FrameSeconds,
                                   .Threads = Settings.Threads}),
          Network(Settings.Seed, ConditionsOf(Settings))
    {
    }

    // One player or spectator and its machine.
    struct FSeat
    {
        FString Name;
        int32 BotIndex = 0;
        bool bSpectator = false;
        bool bLate = false;
        // A person flies this player, not a bot.
        bool bPerson = false;
        // For a late player: seconds into a match after which it joins.
        double JoinDelay = 0.0;
        FMachine* Machine = nullptr;
        std::unique_ptr<FGameInstance> Instance;
        // Worlds the machine had when the last match ended.
        int32 WorldsAtLastEnd = 0;
    };

    FMatchRunner& Owner;
    const FMatchSettings& Settings;
    FRuntime Runtime;
    FInProcessNetwork Network;
    std::ostream* TraceOut = nullptr;
    std::unique_ptr<FMatchTraceWriter> Writer;
    std::unique_ptr<FMatchRecorder> Recorder;
    FMachine* HostMachine = nullptr;
    std::unique_ptr<FGameInstance> Host;
    std::vector<FSeat> Seats;

    bool bStarted = false;
    bool bDone = false;
    // The host's matches, on the run's game clock.
    FMatchCounter Counter;
    int32 KillsThisMatch = 0;
    FMatchStats StatsThisMatch;
    TArray<FMatchResult> Results;
    int32 HostWorldsAtLastEnd = 0;
    bool bFollowing = false;
    double FollowStartElapsed = 0.0;
    TArray<FScoreboard> Scoreboards;
    TArray<FScoreboardEntry> LastEndEntries;

    FMachine& AddMachine(const FString& Name, ENetMode Mode)
    {
        FMachine& Machine = Runtime.AddMachine(Name, Mode);
        KeepFewRecords(Machine);
        return Machine;
    }

    bool Start(std::string& OutError)
    {
        if (const std::string Problem = Settings.Check(); !Problem.empty())
        {
            OutError = Problem;
            return false;
        }
        if (TraceOut)
        {
            Writer = std::make_unique<FMatchTraceWriter>(*TraceOut);
        }
        Recorder = std::make_unique<FMatchRecorder>(Writer.get());
        // The clients may be stepped side by side: each writes its own lines, put out in machine order.
        Recorder->HoldLinesPerMachine();
        Recorder->OnKill = [this](const FKillFeedEntry& Entry)
        {
            KillsThisMatch += Entry.bSuicide ? 0 : 1;
            StatsThisMatch.AddKill(Entry);
            if (Owner.OnKill)
            {
                Owner.OnKill(Entry);
            }
        };
        Recorder->OnShot = [this](int32 ShooterId, int32 WeaponType)
        { StatsThisMatch.AddShot(ShooterId, WeaponType); };
        Recorder->OnMatchState = [this](FMachine& Machine, MatchState::Type State)
        {
            if (&Machine == HostMachine)
            {
                OnHostMatchState(State);
            }
        };
        PlanSeats();

        HostMachine = &AddMachine("host", NM_ListenServer);
        EnableBotPilot(HostMachine->GetContext(), 0, Settings.Seed);
        Recorder->Watch(*HostMachine, true, true);
        Host = std::make_unique<FGameInstance>(Runtime, *HostMachine);
        FString Error;
        if (!Host->Host(Settings.GetHostUrl(GetPlayerName(0)), Network.Listen("host"), Error))
        {
            OutError = "the host cannot open " + Settings.Map.ToUtf8() + ": " + Error.ToUtf8();
            return false;
        }
        Recorder->WriteHeldLines();
        for (FSeat& Seat : Seats)
        {
            if (!Seat.bLate)
            {
                Join(Seat);
            }
        }
        bStarted = true;
        return true;
    }

    // Who plays: the host's player (not a seat), the other players, then the spectators. Machines are
    // named in joining order: the players who are there from the start, the spectators, the late players.
    void PlanSeats()
    {
        const int32 Clients = Settings.Players - 1;
        const int32 OnTime = Clients - Settings.LatePlayers;
        for (int32 Index = 0; Index < OnTime; ++Index)
        {
            AddSeat(Index + 1, false, false);
        }
        for (int32 Index = 0; Index < Settings.Spectators; ++Index)
        {
            AddSeat(Settings.Players + Index, true, false);
        }
        for (int32 Index = OnTime; Index < Clients; ++Index)
        {
            AddSeat(Index + 1, false, true);
        }
    }

    // Place: the player's place in the match (0 is the host's own), which names it and picks its bot.
    void AddSeat(int32 Place, bool bSpectator, bool bLate)
    {
        FSeat& Seat = Seats.emplace_back();
        Seat.Name = GetPlayerName(Place);
        Seat.BotIndex = Place;
        Seat.bSpectator = bSpectator;
        Seat.bLate = bLate;
        Seat.bPerson = Settings.bPersonFlies && Place == 1 && !bSpectator;
    }

    FMachine* PersonMachine() const
    {
        for (const FSeat& Seat : Seats)
        {
            if (Seat.bPerson)
            {
                return Seat.Machine;
            }
        }
        return nullptr;
    }

    int32 JoinedMachines() const
    {
        int32 Count = 0;
        for (const FSeat& Seat : Seats)
        {
            Count += Seat.Machine ? 1 : 0;
        }
        return Count;
    }

    void Join(FSeat& Seat)
    {
        const FString Name = FString::Printf("client%i", JoinedMachines() + 1);
        Seat.Machine = &AddMachine(Name, NM_Client);
        if (!Seat.bPerson)
        {
            EnableBotPilot(Seat.Machine->GetContext(), Seat.BotIndex, Settings.Seed);
        }
        Recorder->Watch(*Seat.Machine, false, false);
        Seat.Instance = std::make_unique<FGameInstance>(Runtime, *Seat.Machine);
        Seat.Instance->Join(Network.Connect(Name, "host"),
                            FMatchSettings::GetJoinOptions(Seat.Name, Seat.bSpectator));
        Recorder->WriteHeldLines();
    }

    ADeathMatch_GameState* HostGameState() const
    {
        UWorld* World = HostMachine ? HostMachine->GetWorld() : nullptr;
        return World ? World->GetGameState<ADeathMatch_GameState>() : nullptr;
    }

    // The host's player states as they stand, by player id.
    TArray<FScoreboardEntry> Standing() const
    {
        TArray<FScoreboardEntry> Entries;
        if (const ADeathMatch_GameState* GameState = HostGameState())
        {
            for (APlayerState* Each : GameState->PlayerArray)
            {
                if (const auto* Player = Cast<ADefaultPlayerState>(Each))
                {
                    Entries.Add({Player->PlayerId, Player->PlayerName, Player->m_Kill, Player->m_Death,
                                 Player->Score, Player->m_IsSpectate});
                }
            }
        }
        std::sort(Entries.begin(), Entries.end(),
                  [](const FScoreboardEntry& A, const FScoreboardEntry& B)
                  { return A.PlayerId < B.PlayerId; });
        return Entries;
    }

    void OnHostMatchState(MatchState::Type State)
    {
        switch (Counter.OnMatchState(State, Runtime.GetElapsedSeconds()))
        {
        case FMatchCounter::EChange::Started:
            KillsThisMatch = 0;
            StatsThisMatch = FMatchStats();
            if (Counter.GetMatchesStarted() == 1)
            {
                PlanLateJoins();
            }
            break;
        case FMatchCounter::EChange::Ended:
            LastEndEntries = Standing();
            Scoreboards.Add(FScoreboard(LastEndEntries));
            Results.Add({Scoreboards.Last(), StatsThisMatch,
                         Counter.GetEndSeconds() - Counter.GetStartSeconds(), true});
            HostWorldsAtLastEnd = Recorder->GetWorldsSeen(*HostMachine);
            for (FSeat& Seat : Seats)
            {
                Seat.WorldsAtLastEnd = Seat.Machine ? Recorder->GetWorldsSeen(*Seat.Machine) : 0;
            }
            if (Owner.OnMatchEnded)
            {
                Owner.OnMatchEnded(Counter.GetMatchesEnded(), Scoreboards.Last());
            }
            break;
        case FMatchCounter::EChange::None:
            break;
        }
    }

    // Late players join one after the other over the first third of the round.
    void PlanLateJoins()
    {
        const ADeathMatch_GameState* GameState = HostGameState();
        const double Round = GameState ? std::max(GameState->RemainingTime, 3) : 60.0;
        const double Spacing = Round / 3.0 / std::max(Settings.LatePlayers, 1);
        int32 Order = 0;
        for (FSeat& Seat : Seats)
        {
            if (Seat.bLate)
            {
                Seat.JoinDelay = Spacing * ++Order;
            }
        }
    }

    bool LastMatchEnded() const { return Counter.GetMatchesEnded() >= Settings.Matches; }

    void JoinLatePlayers()
    {
        const ADeathMatch_GameState* GameState = HostGameState();
        if (!GameState || !GameState->IsMatchInProgress() || LastMatchEnded())
        {
            return;
        }
        const double IntoMatch = Runtime.GetElapsedSeconds() - Counter.GetStartSeconds();
        for (FSeat& Seat : Seats)
        {
            if (Seat.bLate && !Seat.Machine && IntoMatch >= Seat.JoinDelay)
            {
                Join(Seat);
            }
        }
    }

    // The run is over once the host has reloaded the map after the last match and every client that was
    // there has loaded it too and joined again (or was given enough time to).
    bool Finished()
    {
        if (!LastMatchEnded() || Recorder->GetWorldsSeen(*HostMachine) <= HostWorldsAtLastEnd)
        {
            return false;
        }
        if (!bFollowing)
        {
            bFollowing = true;
            FollowStartElapsed = Runtime.GetElapsedSeconds();
        }
        bool bAllFollowed = true;
        for (const FSeat& Seat : Seats)
        {
            if (Seat.Machine && Seat.WorldsAtLastEnd > 0)
            {
                bAllFollowed = bAllFollowed &&
                               Recorder->GetWorldsSeen(*Seat.Machine) > Seat.WorldsAtLastEnd &&
                               Seat.Instance->IsJoined();
            }
        }
        return bAllFollowed || Runtime.GetElapsedSeconds() - FollowStartElapsed >= FollowSeconds;
    }

    // A run that goes on far longer than its matches can last stops (a match that never ends).
    bool Overran() const
    {
        const double Round = 60.0 * Settings.GameMinutes.value_or(5);
        const double Limit = (Round + OverrunSeconds) * (Counter.GetMatchesEnded() + 1) + FollowSeconds;
        // Counted from the last match's end (0 before any).
        return Runtime.GetElapsedSeconds() - Counter.GetEndSeconds() > Limit;
    }

    bool StepFrame()
    {
        if (!bStarted || bDone)
        {
            return false;
        }
        Runtime.StepFrame();
        Recorder->AfterFrame();
        JoinLatePlayers();
        bDone = Finished() || Overran();
        return !bDone;
    }

    FMatchProgress GetProgress() const
    {
        FMatchProgress Progress;
        Progress.Matches = Settings.Matches;
        const int32 Started = Counter.GetMatchesStarted();
        const int32 Ended = Counter.GetMatchesEnded();
        // Before a match starts (its warm-up, the loading of its map) the next one is shown.
        Progress.Match = std::clamp(Ended < Started ? Started : Ended + 1, 1, Settings.Matches);
        if (const ADeathMatch_GameState* GameState = HostGameState())
        {
            Progress.State = MatchState::GetName(GameState->GetMatchState());
            Progress.RemainingSeconds = GameState->RemainingTime;
            if (GameState->IsMatchInProgress())
            {
                Progress.MatchSeconds = Runtime.GetElapsedSeconds() - Counter.GetStartSeconds();
                Progress.Kills = KillsThisMatch;
            }
            else if (GameState->HasMatchEnded() && Ended > 0)
            {
                // The pause after a match shows that match: its clock where it stopped, its kills.
                Progress.Match = std::clamp(Ended, 1, Settings.Matches);
                Progress.MatchSeconds = Counter.GetEndSeconds() - Counter.GetStartSeconds();
                Progress.Kills = KillsThisMatch;
            }
        }
        Progress.Frame = Runtime.GetFrame();
        Progress.GameSeconds = Runtime.GetElapsedSeconds();
        return Progress;
    }

    FMatchReport Finish()
    {
        FMatchReport Report;
        Report.Scoreboards = Scoreboards;
        Report.Results = Results;
        if (Counter.GetMatchesStarted() > Counter.GetMatchesEnded())
        {
            Report.Results.Add({FScoreboard(Standing()), StatsThisMatch,
                                Runtime.GetElapsedSeconds() - Counter.GetStartSeconds(), false});
        }
        Report.MatchesPlayed = Counter.GetMatchesEnded();
        Report.bCompleted = bDone && LastMatchEnded();
        Report.Final = Report.bCompleted ? Scoreboards.Last() : FScoreboard(Standing());
        Report.Frames = Runtime.GetFrame();
        Report.GameSeconds = Runtime.GetElapsedSeconds();
        for (const FSeat& Seat : Seats)
        {
            if (const FNetDriver* Driver = Seat.Instance ? Seat.Instance->GetNetDriver() : nullptr)
            {
                const FNetStats Stats = Driver->GetEndpoint().GetStats();
                ++Report.Clients;
                Report.ClientBytesReceived += Stats.BytesReceived;
                Report.ClientBytesSent += Stats.BytesSent;
            }
        }
        if (Recorder)
        {
            // Nothing after the summary: what the machines do as they are taken down is not traced.
            Recorder->StopWatching();
        }
        if (Writer)
        {
            Writer->WriteSummary(Report.bCompleted ? LastEndEntries : Standing(), Report.Frames);
            Writer->Flush();
        }
        bDone = true;
        return Report;
    }

    ~FImpl()
    {
        if (Recorder)
        {
            Recorder->StopWatching();
        }
        // Clients leave before the host goes, as the runtime drops its machines.
        for (auto Seat = Seats.rbegin(); Seat != Seats.rend(); ++Seat)
        {
            Seat->Instance.reset();
        }
        Host.reset();
    }
};

FMatchRunner::FMatchRunner(const FMatchSettings& InSettings) : Settings(InSettings)
{
    Impl = std::make_unique<FImpl>(*this);
}

FMatchRunner::~FMatchRunner() = default;

void FMatchRunner::SetTrace(std::ostream* Out)
{
    Impl->TraceOut = Out;
}

bool FMatchRunner::Start(std::string& OutError)
{
    return Impl->Start(OutError);
}

bool FMatchRunner::StepFrame()
{
    return Impl->StepFrame();
}

void FMatchRunner::Run()
{
    while (StepFrame())
    {
    }
}

FMatchReport FMatchRunner::Finish()
{
    return Impl->Finish();
}

FMatchProgress FMatchRunner::GetProgress() const
{
    return Impl->GetProgress();
}

FMachine* FMatchRunner::GetHostMachine() const
{
    return Impl->HostMachine;
}

FMachine* FMatchRunner::GetPersonMachine() const
{
    return Impl->PersonMachine();
}
