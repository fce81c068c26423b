/*
 * Checks how a runtime steps its machines: the order of phases in a frame, each machine's clock
 * and records, the seed of rand, and a world replaced mid-frame. A ticking actor, a repeating
 * timer and three hooks append "machine:phase" to one log, so a single array comparison proves the
 * order across machines. The fixture owns that log and points the actor class at it before each
 * test, so logging actors may tick only while a test runs.
 */
#include "Runtime/Runtime.h"
#include "Core/DebugMessage.h"
#include "Object/ScriptEventLog.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Writes its ticks to a log shared by every machine of the test.
class AFrameLogActor : public AActor
{
    KAZ_DECLARE_CLASS(AFrameLogActor, AActor)

public:
    AFrameLogActor() { PrimaryActorTick.bCanEverTick = true; }
    void Tick(float DeltaSeconds) override
    {
        Super::Tick(DeltaSeconds);
        // The name comes from the current context, not from the actor, so the entry also proves
        // that the right machine was current during the tick.
        Log->Add(FMachineContext::Current().GetName() + ":tick");
    }
    // Static because SpawnActor is given no log to hand over. Tick does not check for null, so the
    // fixture must set this before a frame is stepped.
    static inline TArray<FString>* Log = nullptr;
};

// Places one logging actor and a timer that logs every frame's end of timers.
void BuildLoggingWorld(UWorld& World, TArray<FString>& Log)
{
    World.SpawnActor<AFrameLogActor>();
    FTimerHandle Handle;
    // The interval equals the default frame length, so the timer falls due in each frame. It holds
    // the log by reference, and the log must therefore outlive the world.
    World.GetTimerManager().SetTimer(
        Handle, [&Log] { Log.Add(FMachineContext::Current().GetName() + ":timer"); }, 1.f / 60.f, true);
}

// Covers the phases around the world's own work: tick and timers run between deliver and
// replicate.
void HookFrame(FMachine& Machine, TArray<FString>& Log)
{
    Machine.Hooks.DeliverMessages = [&Log](FMachine& M) { Log.Add(M.GetName() + ":deliver"); };
    Machine.Hooks.Replicate = [&Log](FMachine& M) { Log.Add(M.GetName() + ":replicate"); };
    Machine.Hooks.Flush = [&Log](FMachine& M) { Log.Add(M.GetName() + ":flush"); };
}
} // namespace

KAZ_IMPLEMENT_CLASS(AFrameLogActor)

class RuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override { AFrameLogActor::Log = &Log; }
    void TearDown() override { AFrameLogActor::Log = nullptr; }
    TArray<FString> Log;
};

TEST_F(RuntimeTest, EachFrameStepsServersFirstInTheFrameOrder)
{
    FRuntime Runtime;
    // Added client first: the server still steps first.
    FMachine& Client = Runtime.AddMachine("client1", NM_Client);
    FMachine& Host = Runtime.AddMachine("host", NM_ListenServer);
    for (FMachine* Machine : {&Client, &Host})
    {
        Machine->BuildWorld([this](UWorld& World) { BuildLoggingWorld(World, Log); });
        HookFrame(*Machine, Log);
    }
    EXPECT_EQ(Client.GetWorld()->GetNetMode(), NM_Client);
    EXPECT_TRUE(Host.GetWorld()->IsServer());

    // One frame gives five entries per machine, and the host finishes all of its phases before the
    // client begins.
    Runtime.StepFrame();
    const TArray<FString> Expected = {
        "host:deliver",    "host:tick",    "host:timer",    "host:replicate",    "host:flush",
        "client1:deliver", "client1:tick", "client1:timer", "client1:replicate", "client1:flush"};
    EXPECT_EQ(Log, Expected);
}

TEST_F(RuntimeTest, MachinesStampTheirRecordsAndCountRealTimeFromTheirWorldsStart)
{
    // Half-second steps keep the sums exact: the host's world lives through 4 + 2 frames, 3.0
    // seconds, while the late one sees only the last 2, 1.0 second. The frame number is the
    // runtime's and does not start again for a late machine.
    FRuntime Runtime(FRuntimeSettings{.StepSeconds = 0.5});
    FMachine& Host = Runtime.AddMachine("host", NM_ListenServer);
    Host.BuildWorld(nullptr);
    Runtime.StepFrames(4);
    FMachine& Late = Runtime.AddMachine("client1", NM_Client);
    Late.BuildWorld(nullptr);
    Runtime.StepFrames(2);

    EXPECT_EQ(Runtime.GetFrame(), 6);
    EXPECT_DOUBLE_EQ(Runtime.GetElapsedSeconds(), 3.0);
    EXPECT_FLOAT_EQ(Host.GetWorld()->GetRealTimeSeconds(), 3.f);
    EXPECT_FLOAT_EQ(Late.GetWorld()->GetRealTimeSeconds(), 1.f);
    EXPECT_EQ(Host.GetContext().Frame, 6);
    EXPECT_DOUBLE_EQ(Late.GetContext().WorldTimeSeconds, 1.0);

    // What a machine records while stepping lands in its own context, stamped.
    Host.Hooks.DeliverMessages = [](FMachine& M)
    {
        DebugMessage(-1, 5.f, EDebugColor::Cyan, "from " + M.GetName());
        M.GetWorld()->ProcessScriptEvent("EventFromFrame");
    };
    // The seventh frame ends at 7 * 0.5 = 3.5 seconds. The records carry those values although
    // delivery comes first, so the stamps must advance before the hooks run.
    Runtime.StepFrame();
    {
        // Records are read from whichever context is current. The inner block ends this scope
        // before the client's context is entered below.
        FMachineScope Scope(Host.GetContext());
        ASSERT_EQ(FScriptEventLog::GetRecords().size(), 1u);
        EXPECT_EQ(FScriptEventLog::GetRecords()[0].Frame, 7);
        EXPECT_DOUBLE_EQ(FScriptEventLog::GetRecords()[0].WorldTimeSeconds, 3.5);
#if KAZ_DEVELOPMENT
        EXPECT_TRUE(FDebugMessages::HasLine("from host"));
#endif
    }
    FMachineScope Scope(Late.GetContext());
    EXPECT_TRUE(FScriptEventLog::GetRecords().empty());
}

TEST_F(RuntimeTest, RunForSecondsAndTheSeedOfRand)
{
    FRuntime First(FRuntimeSettings{.Seed = 1234});
    const int32 A = std::rand();
    // Making a runtime seeds the process-wide rand, so the number has to be drawn from the first
    // before the second is made.
    FRuntime Second(FRuntimeSettings{.Seed = 1234});
    EXPECT_EQ(std::rand(), A);

    First.AddMachine("host", NM_Standalone).BuildWorld(nullptr);
    First.RunForSeconds(1.0);
    EXPECT_EQ(First.GetFrame(), 60);
    EXPECT_NEAR(First.FindMachine("host")->GetWorld()->GetTimeSeconds(), 1.f, 1e-4f);
    EXPECT_EQ(First.FindMachine("nobody"), nullptr);
}

TEST_F(RuntimeTest, AHookMayReplaceTheWorldMidFrame)
{
    FRuntime Runtime;
    FMachine& Host = Runtime.AddMachine("host", NM_ListenServer);
    Host.BuildWorld([this](UWorld& World) { BuildLoggingWorld(World, Log); });
    Host.Hooks.DeliverMessages = [this](FMachine& M)
    {
        M.Hooks.DeliverMessages = nullptr;
        M.BuildWorld([this](UWorld& World) { World.SpawnActor<AFrameLogActor>(); });
        Log.Add("travelled");
    };
    Runtime.StepFrame();
    // The old world had a timer and the new one has none, so a "host:timer" entry would mean the
    // old world was still being stepped. The new world ticks in the same frame that built it.
    EXPECT_EQ(Log, (TArray<FString>{"travelled", "host:tick"}));
}
