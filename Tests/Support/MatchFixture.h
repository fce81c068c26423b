#pragma once
// FMatchFixture: a match of several machines in one process: a host (a listen server with its own player,
// unless told otherwise) and clients, each a machine with its game instance, on the in-process network
// with the virtual clock. Links may carry latency, jitter and loss, all drawn from the seed. Clients join
// at the start or later; the fixture steps frames or seconds, server first, and reads each machine's
// records (script events, remote calls, log lines).
//
//   FMatchFixture Match({.Seed = 7, .ClientOptions = {"?Name=Ann", "?Name=Bob"}});
//   Match.StepUntilJoined();
//   EXPECT_EQ(Match.RemoteCalls(Match.Client(0), "ClientSetHUD").Num(), 1);

#include "Net/InProcessNetwork.h"
#include "Net/RemoteCallLog.h"
#include "Object/ScriptEventLog.h"
#include "Runtime/GameInstance.h"
#include "Runtime/Runtime.h"

#include <memory>
#include <vector>

struct FMatchFixtureSettings
{
    // KAZ_SEED in the environment replaces it (see SeedFromEnvironment).
    uint32 Seed = 1;
    // The map the host opens, with its options; the small test map by default.
    FString MapUrl = FString();
    // One entry per client joining from the start: its URL options.
    TArray<FString> ClientOptions = {};
    // Every link's conditions.
    FNetConditions Conditions = {};
    bool bHostHasLocalPlayer = true;
};

class FMatchFixture
{
public:
    explicit FMatchFixture(const FMatchFixtureSettings& InSettings = FMatchFixtureSettings());
    FMatchFixture(const FMatchFixture&) = delete;
    FMatchFixture& operator=(const FMatchFixture&) = delete;
    ~FMatchFixture();

    // The seed in use: KAZ_SEED when set (so a failing run can be replayed), else Default.
    static uint32 SeedFromEnvironment(uint32 Default);
    uint32 GetSeed() const { return Seed; }

    FGameInstance& Host() const { return *HostInstance; }
    FGameInstance& Client(int32 Index) const { return *Clients[static_cast<size_t>(Index)]; }
    int32 NumClients() const { return static_cast<int32>(Clients.size()); }
    // A client that joins now (machine "clientN"); its instance.
    FGameInstance& AddClient(const FString& Options);
    // The client leaves, as when its program ends.
    void RemoveClient(int32 Index);

    void StepFrames(int32 Count) { Runtime.StepFrames(Count); }
    void RunForSeconds(double Seconds) { Runtime.RunForSeconds(Seconds); }
    // Steps until every client has joined or been refused, then a little more so that the world it was
    // sent has arrived; false when MaxFrames passed first.
    bool StepUntilJoined(int32 MaxFrames = 1200);

    // Reads a machine's state with its context current.
    template <typename F> decltype(auto) On(const FGameInstance& Instance, F&& Read) const
    {
        FMachineScope Scope(Instance.GetMachine().GetContext());
        return Read();
    }
    TArray<FScriptEventRecord> ScriptEvents(const FGameInstance& Instance, FName Event) const;
    TArray<FRemoteCallRecord> RemoteCalls(const FGameInstance& Instance, FName Function) const;
    bool HasLogLine(const FGameInstance& Instance, const FString& Line) const;
    // Every machine's records as one text (script events, remote calls, log lines, each with its machine,
    // frame and time): two runs with the same seed give the same text.
    FString Trace() const;

    // The live actors of a class in a machine's world, in spawn order.
    template <typename T> static TArray<T*> FindAll(const FGameInstance& Instance)
    {
        TArray<T*> Found;
        if (UWorld* World = Instance.GetWorld())
        {
            for (const std::unique_ptr<AActor>& Actor : World->GetActorList())
            {
                if (!Actor->IsPendingKill() && Actor->IsA<T>())
                {
                    Found.Add(static_cast<T*>(Actor.get()));
                }
            }
        }
        return Found;
    }

    FRuntime Runtime;
    FInProcessNetwork Network;

private:
    uint32 Seed;
    std::unique_ptr<FGameInstance> HostInstance;
    std::vector<std::unique_ptr<FGameInstance>> Clients;
    TArray<FMachine*> Machines;
};
