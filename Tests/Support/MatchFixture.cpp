/*
 * Builds a whole match inside one test process: a listen server and its clients, each a game
 * instance on its own machine, joined by one simulated network. The constructor opens the host's
 * map before connecting clients, and tests then step frames until the joins have settled. Each
 * machine has its own event, call and log records, so reading them means entering that machine's
 * context first.
 */
#include "MatchFixture.h"

#include "Core/Log.h"
#include "MatchTestMap.h"

#include <gtest/gtest.h>

#include <cstdlib>

// All three initializers resolve the seed the same way, so runtime, network and the stored Seed
// agree even when the environment overrides the setting.
FMatchFixture::FMatchFixture(const FMatchFixtureSettings& Settings)
    : Runtime(FRuntimeSettings{.Seed = SeedFromEnvironment(Settings.Seed)}),
      Network(SeedFromEnvironment(Settings.Seed), Settings.Conditions),
      Seed(SeedFromEnvironment(Settings.Seed))
{
    // The host is added first, so its records also come first in Trace().
    FMachine& HostMachine = Runtime.AddMachine("host", NM_ListenServer);
    Machines.Add(&HostMachine);
    HostInstance = std::make_unique<FGameInstance>(Runtime, HostMachine);
    HostInstance->SetHasLocalPlayer(Settings.bHostHasLocalPlayer);
    FString Error;
    const FString MapUrl = Settings.MapUrl.IsEmpty() ? FString(MatchTestMap::Url) : Settings.MapUrl;
    if (!HostInstance->Host(MapUrl, Network.Listen("host"), Error))
    {
        // Records a failure without leaving the constructor, where a fatal ASSERT cannot be used.
        // The clients below are still added.
        ADD_FAILURE() << "the host cannot open " << MapUrl.ToUtf8() << ": " << Error.ToUtf8();
    }
    for (const FString& Options : Settings.ClientOptions)
    {
        AddClient(Options);
    }
}

FMatchFixture::~FMatchFixture()
{
    // Clients go first, as the runtime drops its machines.
    Clients.clear();
    HostInstance.reset();
}

// KAZ_SEED replaces the default when set and not empty. It is read as decimal digits up to the
// first other character: "42x" gives 42, and text without leading digits gives 0.
uint32 FMatchFixture::SeedFromEnvironment(uint32 Default)
{
    const char* Text = std::getenv("KAZ_SEED");
    return Text && *Text ? static_cast<uint32>(std::strtoul(Text, nullptr, 10)) : Default;
}

FGameInstance& FMatchFixture::AddClient(const FString& Options)
{
    const FString Name = FString::Printf("client%i", NumClients() + 1);
    FMachine& Machine = Runtime.AddMachine(Name, NM_Client);
    Machines.Add(&Machine);
    auto Instance = std::make_unique<FGameInstance>(Runtime, Machine);
    Instance->Join(Network.Connect(Name, "host"), Options);
    Clients.push_back(std::move(Instance));
    // The instance is held by pointer, so this reference stays valid when Clients grows.
    return *Clients.back();
}

void FMatchFixture::RemoveClient(int32 Index)
{
    // The instance leaves the match but is not erased from Clients, so the indexes of the others
    // do not shift.
    Client(Index).Leave();
}

// True means that every join has been decided, not that every client is in. Without clients it is
// true at the first check, after the 60 settling frames.
bool FMatchFixture::StepUntilJoined(int32 MaxFrames)
{
    for (int32 Frame = 0; Frame < MaxFrames; ++Frame)
    {
        bool bAll = true;
        for (const std::unique_ptr<FGameInstance>& Instance : Clients)
        {
            // A refused client, or one without a net driver, counts as settled; waiting for it to
            // join would use up all the frames.
            bAll = bAll && (Instance->IsJoined() || Instance->WasRefused() || !Instance->GetNetDriver());
        }
        if (bAll)
        {
            // The join's replication pass and its trip to the client, with room for latency.
            StepFrames(60);
            return true;
        }
        StepFrames(1);
    }
    return false;
}

TArray<FScriptEventRecord> FMatchFixture::ScriptEvents(const FGameInstance& Instance, FName Event) const
{
    // GetRecords takes no machine argument, so the instance passed to On is what selects whose
    // records are read.
    return On(Instance, [&] { return FScriptEventLog::GetRecords(Event); });
}

TArray<FRemoteCallRecord> FMatchFixture::RemoteCalls(const FGameInstance& Instance, FName Function) const
{
    return On(Instance, [&] { return FRemoteCallLog::GetRecords(Function); });
}

bool FMatchFixture::HasLogLine(const FGameInstance& Instance, const FString& Line) const
{
    return On(Instance, [&] { return FLog::HasLine(Line); });
}

// Text is grouped by machine, then by events, calls and log lines; it is not merged by time.
// Comparing two runs therefore relies on machines being added in the same order.
FString FMatchFixture::Trace() const
{
    FString Text;
    for (FMachine* Machine : Machines)
    {
        FMachineScope Scope(Machine->GetContext());
        for (const FScriptEventRecord& Record : FScriptEventLog::GetRecords())
        {
            Text += FString::Printf("%s %lld %.6f event %s %s %s\n", Record.Machine, Record.Frame,
                                    Record.WorldTimeSeconds, Record.ObjectName, Record.Event.ToString(),
                                    Record.Args.ToString());
        }
        for (const FRemoteCallRecord& Record : FRemoteCallLog::GetRecords())
        {
            Text += FString::Printf("%s %lld %.6f call %s %s %s\n", Record.Machine, Record.Frame,
                                    Record.WorldTimeSeconds, Record.ObjectName, Record.Function.ToString(),
                                    Record.Args.ToString());
        }
        for (const FLogLine& Line : FLog::GetLines())
        {
            // The machine's name comes from the loop here, while event and call records carry
            // their own.
            Text += FString::Printf("%s %lld %.6f log %s\n", Machine->GetName(), Line.Frame,
                                    Line.WorldTimeSeconds, Line.Text);
        }
    }
    return Text;
}
