#include "ArenaMatch.h"

#include "GameModes/DefaultPlayerState.h"

#include "Framework/GameMode.h"
#include "Framework/GameState.h"
#include "Net/RemoteCallLog.h"
#include "Object/ScriptEventLog.h"

namespace
{
FMatchFixtureSettings MakeSettings(uint32 Seed, const FString& HostOptions, int32 NumClients,
                                   int32 NumSpectators, const FNetConditions& Conditions)
{
    FMatchFixtureSettings Settings;
    Settings.Seed = Seed;
    Settings.MapUrl = FString(FArenaMap::Name) + HostOptions;
    for (int32 Index = 0; Index < NumClients; ++Index)
    {
        FString Options = FString::Printf("?Vavad_Name=Bot%i", Index + 1);
        if (Index >= NumClients - NumSpectators)
        {
            Options += "?Vavad_Spectator";
        }
        Settings.ClientOptions.Add(Options);
    }
    Settings.Conditions = Conditions;
    return Settings;
}
} // namespace

FArenaMatch::FArenaMatch(uint32 Seed, const FString& HostOptions, int32 NumClients, int32 NumSpectators,
                         const FNetConditions& Conditions)
    : Fixture(MakeSettings(Seed, HostOptions, NumClients, NumSpectators, Conditions))
{
    int32 Index = 0;
    for (FGameInstance* Machine : Machines())
    {
        FMachineContext& Context = Machine->GetMachine().GetContext();
        EnableBotPilot(Context, Index++, Fixture.GetSeed());
        FMachineScope Scope(Context);
        FScriptEventLog::SetCapacity(2000000);
        FRemoteCallLog::SetCapacity(2000000);
    }
    FMachineScope Scope(Fixture.Host().GetMachine().GetContext());
    FScriptEventLog::SetObserver([this](const FScriptEventRecord& Record) { OnHostEvent(Record); });
}

FArenaMatch::~FArenaMatch()
{
    FMachineScope Scope(Fixture.Host().GetMachine().GetContext());
    FScriptEventLog::SetObserver(nullptr);
}

TArray<FGameInstance*> FArenaMatch::Machines() const
{
    TArray<FGameInstance*> All;
    All.Add(&Fixture.Host());
    for (int32 Index = 0; Index < Fixture.NumClients(); ++Index)
    {
        All.Add(&Fixture.Client(Index));
    }
    return All;
}

bool FArenaMatch::RunUntilMatchEnds(double MaxSeconds)
{
    const double Start = Fixture.Runtime.GetElapsedSeconds();
    while (Fixture.Runtime.GetElapsedSeconds() - Start < MaxSeconds)
    {
        Fixture.StepFrames(1);
        const AGameMode* GameMode = Fixture.Host().GetGameMode();
        if (GameMode && GameMode->GetMatchState() == MatchState::WaitingPostMatch)
        {
            return true;
        }
    }
    return false;
}

void FArenaMatch::OnHostEvent(const FScriptEventRecord& Record)
{
    if (Record.Event != FName("EventKillMessage"))
    {
        return;
    }
    FArenaDeath Death;
    Death.Frame = Record.Frame;
    Death.KillerId = Record.Args.Get<int32>("PlayerKillerId", -1);
    Death.KillerName = Record.Args.Get<FString>("PlayerKillerName");
    Death.VictimId = Record.Args.Get<int32>("PlayerKilledId", -1);
    Death.VictimName = Record.Args.Get<FString>("PlayerKilledName");
    Death.WeaponType = Record.Args.Get<int32>("WeaponType", -1);
    Death.bSuicide = Record.Args.Get<bool>("isSuicide");
    // The kill feed goes out in the match update before the controller's script restores the victim,
    // so its oxygen still reads as it was at the death.
    if (const AGameState* GameState = Fixture.Host().GetGameState())
    {
        for (APlayerState* Player : GameState->PlayerArray)
        {
            const ADefaultPlayerState* Victim = Cast<ADefaultPlayerState>(Player);
            if (Victim && Victim->PlayerId == Death.VictimId)
            {
                Death.bOutOfOxygen = Victim->m_Oxygen == 0.f && Victim->m_TimerNoOxygen > 0.f;
            }
        }
    }
    HostDeaths.Add(Death);
}

EDeathKind FArenaMatch::KindOf(const FArenaDeath& Death)
{
    if (Death.bSuicide)
    {
        return Death.bOutOfOxygen ? EDeathKind::Suffocation : EDeathKind::OutOfBounds;
    }
    return static_cast<EDeathKind>(Death.WeaponType);
}

const char* FArenaMatch::KindName(EDeathKind Kind)
{
    static const char* const Names[] = {"laser", "plasma",        "gatling",
                                        "tesla", "out of bounds", "suffocation"};
    return Names[static_cast<int32>(Kind)];
}

std::map<EDeathKind, int32> FArenaMatch::CountDeathsByKind() const
{
    std::map<EDeathKind, int32> Counts;
    for (const FArenaDeath& Death : Deaths())
    {
        ++Counts[KindOf(Death)];
    }
    return Counts;
}
