/*
 * Plays a bot match frame by frame and boils it down to a few records a test can check afterwards.
 * Two paths feed them: observers on each machine's event and call logs fire while a frame is
 * stepped, and SampleFrame polls the machines once that frame is done. The observers write through
 * the match object by machine index, so the per-machine records are sized before the observers are
 * set, and the observers are cleared before those records go away. Index 0 is the host throughout.
 * Stepping the fixture directly still feeds the observers but skips the polled records.
 */
#include "ArenaMatch.h"

#include "GameModes/DefaultPlayerState.h"

#include "Arena/DistributionPod.h"
#include "Content/Collectibles/Collectible.h"
#include "Framework/GameMode.h"
#include "Framework/GameState.h"
#include "Framework/Pawn.h"
#include "Net/RemoteCallLog.h"
#include "Object/ScriptEventLog.h"

namespace
{
// Builds the fixture's settings inside the constructor's initializer list, because the fixture
// needs them complete when it is constructed. HostOptions is appended to the map name as it
// stands, so it must bring its own leading "?".
FMatchFixtureSettings MakeSettings(uint32 Seed, const FString& HostOptions, int32 NumClients,
                                   int32 NumSpectators, const FNetConditions& Conditions)
{
    FMatchFixtureSettings Settings;
    Settings.Seed = Seed;
    Settings.MapUrl = FString(FArenaMap::Name) + HostOptions;
    for (int32 Index = 0; Index < NumClients; ++Index)
    {
        FString Options = FString::Printf("?Vavad_Name=Bot%i", Index + 1);
        // The last NumSpectators clients watch: with 3 clients and 1 spectator, index 2 (Bot3)
        // gets the option and Bot1 and Bot2 play.
        if (Index >= NumClients - NumSpectators)
        {
            Options += "?Vavad_Spectator";
        }
        Settings.ClientOptions.Add(Options);
    }
    Settings.Conditions = Conditions;
    return Settings;
}

// Returns null for a null game state, an unknown id, or a player whose state is of another class,
// so callers must check the result.
const ADefaultPlayerState* FindPlayer(const AGameState* GameState, int32 PlayerId)
{
    if (GameState)
    {
        for (APlayerState* Player : GameState->PlayerArray)
        {
            const ADefaultPlayerState* Found = Cast<ADefaultPlayerState>(Player);
            if (Found && Found->PlayerId == PlayerId)
            {
                return Found;
            }
        }
    }
    return nullptr;
}
} // namespace

const char* GetDeathKindName(EDeathKind Kind)
{
    // Indexed by the enum's value, so the names must stay in EDeathKind's order and a new kind
    // needs its name here.
    static const char* const Names[] = {"laser", "plasma",        "gatling",
                                        "tesla", "out of bounds", "suffocation"};
    return Names[static_cast<int32>(Kind)];
}

FArenaMatch::FArenaMatch(uint32 Seed, const FString& HostOptions, int32 NumClients, int32 NumSpectators,
                         const FNetConditions& Conditions)
    : Fixture(MakeSettings(Seed, HostOptions, NumClients, NumSpectators, Conditions))
{
    const TArray<FGameInstance*> All = Machines();
    // Must come before Watch: the observers index this vector without growing it.
    RelayedShots.resize(static_cast<size_t>(All.Num()));
    for (int32 Index = 0; Index < All.Num(); ++Index)
    {
        // The machine index and the shared seed go to each bot, host included.
        EnableBotPilot(All[Index]->GetMachine().GetContext(), Index, Fixture.GetSeed());
        Watch(Index, *All[Index]);
    }
}

// The observers hold a pointer to this object. Fixture is declared first and so destroyed last,
// after the records; clearing the observers here keeps an event raised during its teardown from
// writing into destroyed members.
FArenaMatch::~FArenaMatch()
{
    for (FGameInstance* Machine : Machines())
    {
        // The log calls are static and name no machine, so each machine's scope has to be entered
        // before its observers are cleared.
        FMachineScope Scope(Machine->GetMachine().GetContext());
        FScriptEventLog::SetObserver(nullptr);
        FRemoteCallLog::SetObserver(nullptr);
    }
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

void FArenaMatch::Watch(int32 MachineIndex, FGameInstance& Machine)
{
    FMachineScope Scope(Machine.GetMachine().GetContext());
    // Only what the observers keep: a whole match's records would cost more than the match.
    FScriptEventLog::SetCapacity(0);
    FRemoteCallLog::SetCapacity(0);
    FScriptEventLog::SetObserver(
        [this, MachineIndex](const FScriptEventRecord& Record)
        {
            if (Record.Event == FName("OnDeathCallback"))
            {
                ++RelayedShots[static_cast<size_t>(MachineIndex)].DeathCallbacks;
            }
            else if (MachineIndex == 0 && Record.Event == FName("EventKillMessage"))
            {
                // Taken from machine 0 alone, so Deaths() is the host's feed and a client's kill
                // message adds nothing.
                OnKillMessage(Record);
            }
        });
    FRemoteCallLog::SetObserver(
        [this, MachineIndex](const FRemoteCallRecord& Record)
        {
            FRelayedShots& Shots = RelayedShots[static_cast<size_t>(MachineIndex)];
            const int32 Id = Record.Args.Get<int32>("_ProjectileId", -1);
            if (Record.Function == FName("RPC_SpawnProjectileOnClients"))
            {
                // A laser shot is two bolts under two consecutive ids.
                const int32 Type = Record.Args.Get<int32>("_Type", -1);
                Shots.SpawnedTypes[Id] = Type;
                if (Type == 0)
                {
                    // A laser call with id 40 records 40 and 41, so an impact or destruction
                    // reported for the second bolt also finds its spawn.
                    Shots.SpawnedTypes[Id + 1] = Type;
                }
            }
            else if (Record.Function == FName("RPC_SpawnProjectileImpact"))
            {
                // Kept as a set, so a repeated call for one id counts once, while DeathCallbacks
                // counts each callback.
                Shots.Impacts.insert(Id);
            }
            else if (Record.Function == FName("RPC_DestroyProjectileOnClients"))
            {
                Shots.Destroyed.insert(Id);
            }
        });
}

void FArenaMatch::OnKillMessage(const FScriptEventRecord& Record)
{
    FArenaDeath Death;
    Death.KillerId = Record.Args.Get<int32>("PlayerKillerId", -1);
    Death.VictimId = Record.Args.Get<int32>("PlayerKilledId", -1);
    Death.WeaponType = Record.Args.Get<int32>("WeaponType", -1);
    Death.bSuicide = Record.Args.Get<bool>("isSuicide");
    if (!Death.bSuicide)
    {
        // Weapon types 0 to 3 share their values with the first four kinds, so type 2 becomes
        // Gatling. The order of EDeathKind depends on this.
        Death.Kind = static_cast<EDeathKind>(Death.WeaponType);
    }
    else
    {
        // The kill feed goes out in the match update before the controller's script restores the
        // victim, so its oxygen still reads as it was at the death: a suicide without oxygen is a
        // suffocation, any other the end of the out-of-bounds grace.
        const ADefaultPlayerState* Victim = FindPlayer(Fixture.Host().GetGameState(), Death.VictimId);
        // A victim that isn't found falls through to OutOfBounds.
        const bool bOutOfOxygen = Victim && Victim->m_Oxygen == 0.f && Victim->m_TimerNoOxygen > 0.f;
        Death.Kind = bOutOfOxygen ? EDeathKind::Suffocation : EDeathKind::OutOfBounds;
    }
    HostDeaths.Add(Death);
}

// The limit counts from this call, not from the fixture's start. Each frame is sampled before the
// match state is read, so the ending frame is in the records too; a limit of zero or less returns
// false without a step.
bool FArenaMatch::RunUntilMatchEnds(double MaxSeconds)
{
    const double Start = Fixture.Runtime.GetElapsedSeconds();
    while (Fixture.Runtime.GetElapsedSeconds() - Start < MaxSeconds)
    {
        Fixture.StepFrames(1);
        SampleFrame();
        const AGameMode* GameMode = Fixture.Host().GetGameMode();
        if (GameMode && GameMode->GetMatchState() == MatchState::WaitingPostMatch)
        {
            return true;
        }
    }
    return false;
}

void FArenaMatch::SampleFrame()
{
    // Names form a set so two machines compare regardless of order; OutOwn counts the collectibles
    // this machine has authority over.
    const auto CollectibleNames = [](const FGameInstance& Machine, int32& OutOwn)
    {
        std::set<FString> Names;
        OutOwn = 0;
        for (const ACollectible* Collectible : FMatchFixture::FindAll<ACollectible>(Machine))
        {
            Names.insert(Collectible->GetName());
            OutOwn += Collectible->Role == ROLE_Authority;
        }
        return Names;
    };
    const TArray<FGameInstance*> All = Machines();
    // Fills with zeros on the first frame only; later calls keep the running counts.
    CollectibleMismatchFrames.resize(static_cast<size_t>(All.Num()), 0);
    int32 HostOwn = 0;
    const std::set<FString> HostCollectibles = CollectibleNames(*All[0], HostOwn);
    for (int32 Machine = 1; Machine < All.Num(); ++Machine)
    {
        int32 Own = 0;
        const bool bSame = CollectibleNames(*All[Machine], Own) == HostCollectibles;
        int32& Run = CollectibleMismatchFrames[static_cast<size_t>(Machine)];
        // Counts consecutive frames: differ, differ, same, differ gives 1, 2, 0, 1, and the
        // longest run stays 2.
        Run = bSame ? 0 : Run + 1;
        LongestCollectibleMismatchFrames = std::max(LongestCollectibleMismatchFrames, Run);
        MostOwnCollectiblesOnAClient = std::max(MostOwnCollectiblesOnAClient, Own);
    }

    const TArray<ADistributionPod*> Found = FMatchFixture::FindAll<ADistributionPod>(Fixture.Host());
    // The first sample that finds pods sets the baseline and counts as no change. Histories and
    // stock flags are matched to pods by index afterwards, which relies on FindAll keeping its
    // order.
    if (PodHistories.IsEmpty())
    {
        for (const ADistributionPod* Pod : Found)
        {
            PodHistories.Add(FPodHistory{Pod->Type_Collectible, 0, 0});
            PodStocked.push_back(Pod->HasCollectible());
        }
    }
    for (int32 Index = 0; Index < Found.Num() && Index < PodHistories.Num(); ++Index)
    {
        const bool bStocked = Found[Index]->HasCollectible();
        if (bStocked != PodStocked[static_cast<size_t>(Index)])
        {
            // Counts changes between samples: stocked, empty, empty, stocked gives one Emptied and
            // one Refilled.
            ++(bStocked ? PodHistories[Index].Refilled : PodHistories[Index].Emptied);
            PodStocked[static_cast<size_t>(Index)] = bStocked;
        }
    }
    for (const APawn* Ship : FMatchFixture::FindAll<APawn>(Fixture.Host()))
    {
        const ADefaultPlayerState* Player = Cast<ADefaultPlayerState>(Ship->GetPlayerState());
        if (!Player || !Player->m_IsSpectate)
        {
            continue;
        }
        // emplace leaves an existing entry alone, so It->second stays the place where the ship was
        // first seen. The distance is measured from there, not along the path.
        const auto [It, bNew] = SpectatorStarts.emplace(Player->PlayerId, Ship->GetActorLocation());
        FarthestSpectatorMove =
            std::max(FarthestSpectatorMove, FVector::Dist(It->second, Ship->GetActorLocation()));
        LowestSpectatorHealth = std::min(LowestSpectatorHealth, Player->m_Health);
    }
}

std::map<EDeathKind, int32> FArenaMatch::CountDeathsByKind() const
{
    std::map<EDeathKind, int32> Counts;
    for (const FArenaDeath& Death : HostDeaths)
    {
        // A kind that never occurred gets no entry, so callers can test for it with contains().
        ++Counts[Death.Kind];
    }
    return Counts;
}
