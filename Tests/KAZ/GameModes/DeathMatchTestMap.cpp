/*
 * Builds the deathmatch test map and runs matches on it. The registration ties the map's URL to
 * its builder and, by class name, to the game mode; FDeathMatchMatch opens that URL on a fixture
 * and waits for the machines to join, then StartMatch steps frames until play begins. Its lookups
 * search a given machine's own copies of the states, while the Server ones search the host.
 * FMachineTimeline listens to one machine's script events and remote calls for as long as it
 * lives.
 */
#include "DeathMatchTestMap.h"

#include "Core/DebugMessage.h"
#include "Core/Log.h"
#include "Framework/PlayerStart.h"
#include "Runtime/MapRegistry.h"
#include "Support/WorldTestActors.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(AMatchRulesGameMode)

const char* const DeathMatchTestMap::Url = "/Test/Maps/DeathMatch";

FVector DeathMatchTestMap::FirstSpawnLocation(int32 Number)
{
    // PS_01 stands at X 2000 and PS_16 at X 32000.
    return FVector(2000.f * static_cast<float>(Number), 0.f, 0.f);
}

namespace
{
APlayerStart* PlaceStart(UWorld& World, const FString& Tag, const FVector& Location)
{
    FActorSpawnParameters Parameters;
    Parameters.Name = FName("Start_" + Tag);
    // Keeps an overlap at the location from refusing the spawn.
    Parameters.bNoCollisionFail = true;
    auto* Start = World.SpawnActor<APlayerStart>(APlayerStart::StaticClass(), Location,
                                                 FRotator(0.f, 45.f, 0.f), Parameters);
    Start->PlayerStartTag = FName(Tag);
    return Start;
}

void BuildDeathMatchTestMap(UWorld& World)
{
    for (int32 Number = 16; Number >= 1; --Number)
    {
        // Two digits make text order follow number order; with plain numbers PS_10 would sort
        // before PS_2.
        PlaceStart(World, FString::Printf("PS_%02i", Number), DeathMatchTestMap::FirstSpawnLocation(Number));
    }
    PlaceStart(World, "Respawn_A", DeathMatchTestMap::RespawnLocationA);
    PlaceStart(World, "Respawn_B", DeathMatchTestMap::RespawnLocationB);
}
} // namespace

KAZ_REGISTER_MAP(DeathMatchTestMap::Url, BuildDeathMatchTestMap, "AMatchRulesGameMode")

AMatchRulesGameMode::AMatchRulesGameMode()
{
    // The base constructor has already run, so these two replace what it chose.
    DefaultPawnClass = ATestPawn::StaticClass();
    PlayerControllerClass = ADeathMatch_PlayerController::StaticClass();
}

FMachineTimeline::FMachineTimeline(const FGameInstance& Instance)
    : Context(Instance.GetMachine().GetContext())
{
    // The observers are set for the machine whose context is current, so the scope has to come
    // first. Both lambdas hold this object's address: a copy of the timeline would record nothing
    // by itself.
    FMachineScope Scope(Context);
    FScriptEventLog::SetObserver([this](const FScriptEventRecord& Record)
                                 { Entries.Add(Record.Event.ToString()); });
    FRemoteCallLog::SetObserver([this](const FRemoteCallRecord& Record)
                                { Entries.Add(Record.Function.ToString()); });
}

FMachineTimeline::~FMachineTimeline()
{
    // Clears the observers on the same machine, so that no later record is written to a destroyed
    // timeline. Context is a reference, so the machine has to outlive this object.
    FMachineScope Scope(Context);
    FScriptEventLog::SetObserver(nullptr);
    FRemoteCallLog::SetObserver(nullptr);
}

TArray<FString> FMachineTimeline::Only(std::initializer_list<const char*> Names) const
{
    TArray<FString> Kept;
    for (const FString& Entry : Entries)
    {
        for (const char* Name : Names)
        {
            if (Entry == FString(Name))
            {
                Kept.Add(Entry);
                // Without the break, a name given twice in Names would add the same entry twice.
                break;
            }
        }
    }
    return Kept;
}

FNetConditions FDeathMatchMatch::DefaultConditions()
{
    FNetConditions Conditions;
    Conditions.LatencySeconds = 0.04;
    Conditions.JitterSeconds = 0.01;
    return Conditions;
}

FDeathMatchMatch::FDeathMatchMatch(const FString& HostOptions, TArray<FString> ClientOptions,
                                   bool bHostHasLocalPlayer)
{
    FMatchFixtureSettings Settings;
    // A fixed seed lets a failing run be repeated; the message below prints it.
    Settings.Seed = 11;
    // The options are appended as they are, so they must bring their own leading "?".
    Settings.MapUrl = FString(DeathMatchTestMap::Url) + HostOptions;
    Settings.ClientOptions = std::move(ClientOptions);
    Settings.Conditions = DefaultConditions();
    Settings.bHostHasLocalPlayer = bHostHasLocalPlayer;
    Match = std::make_unique<FMatchFixture>(Settings);
    // EXPECT and not ASSERT, because a fatal gtest assertion returns from the function and cannot
    // be used in a constructor.
    EXPECT_TRUE(Match->StepUntilJoined()) << "seed " << Match->GetSeed();
}

TArray<FGameInstance*> FDeathMatchMatch::Machines()
{
    TArray<FGameInstance*> All;
    All.Add(&Host());
    for (int32 Index = 0; Index < Match->NumClients(); ++Index)
    {
        // Client N therefore sits at N + 1 in the list.
        All.Add(&Client(Index));
    }
    return All;
}

ADeathMatch_GameMode* FDeathMatchMatch::GameMode()
{
    // Fetched anew on each call, since a map reload replaces the game mode.
    return Cast<ADeathMatch_GameMode>(Host().GetGameMode());
}

ADeathMatch_GameState* FDeathMatchMatch::GameState(const FGameInstance& Instance)
{
    return Cast<ADeathMatch_GameState>(Instance.GetGameState());
}

ADefaultPlayerState* FDeathMatchMatch::PlayerState(const FGameInstance& Instance, int32 PlayerId)
{
    for (ADefaultPlayerState* State : FMatchFixture::FindAll<ADefaultPlayerState>(Instance))
    {
        if (State->PlayerId == PlayerId)
        {
            return State;
        }
    }
    // Null means this machine holds no state with that id, for example because it has not arrived
    // yet.
    return nullptr;
}

int32 FDeathMatchMatch::PlayerIdOf(const FGameInstance& Instance)
{
    const APlayerController* Controller = Instance.GetLocalPlayerController();
    const APlayerState* State = Controller ? Controller->PlayerState.Get() : nullptr;
    // -1 stands for both cases: no local controller, or a controller whose player state is not
    // there yet.
    return State ? State->PlayerId : -1;
}

ADeathMatch_PlayerController* FDeathMatchMatch::ServerController(int32 PlayerId)
{
    for (ADeathMatch_PlayerController* Controller :
         FMatchFixture::FindAll<ADeathMatch_PlayerController>(Host()))
    {
        if (Controller->PlayerState.Get() && Controller->PlayerState->PlayerId == PlayerId)
        {
            return Controller;
        }
    }
    return nullptr;
}

APawn* FDeathMatchMatch::ServerPawn(int32 PlayerId)
{
    ADeathMatch_PlayerController* Controller = ServerController(PlayerId);
    return Controller ? Controller->GetPawn() : nullptr;
}

void FDeathMatchMatch::StartMatch()
{
    // The limit of 600 frames turns a match that never starts into a failure instead of an endless
    // loop.
    for (int32 Frame = 0; Frame < 600 && !GameMode()->IsMatchInProgress(); ++Frame)
    {
        Match->StepFrames(1);
    }
    // A failure here returns from StartMatch alone; the calling test goes on.
    ASSERT_TRUE(GameMode()->IsMatchInProgress());
    // The start's calls and resets reach every client.
    Match->StepFrames(30);
}

void ExpectLogLine(const FMatchFixture& Fixture, const FGameInstance& Instance, const FString& Line)
{
    EXPECT_EQ(Fixture.HasLogLine(Instance, Line), static_cast<bool>(KAZ_DEVELOPMENT)) << Line;
}

TArray<FString> DebugLineTexts(const FMatchFixture& Fixture, const FGameInstance& Instance)
{
    // The texts are copied out while the machine's context is current, because the debug lines
    // belong to that context.
    return Fixture.On(Instance,
                      []
                      {
                          TArray<FString> Texts;
                          for (const FDebugLine& Line : FDebugMessages::GetLines())
                          {
                              Texts.Add(Line.Text);
                          }
                          return Texts;
                      });
}
