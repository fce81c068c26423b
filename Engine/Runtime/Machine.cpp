/*
 * Builds, steps and tears down one machine's world, with the machine's context made current by an
 * FMachineScope while builders, hooks, ticks and actor destructors run. The context carries the
 * frame number and the world time, which restarts at zero with each new world and is stamped again
 * every frame. Hooks receive the machine itself, so they can swap its world between steps.
 */
#include "Runtime/Machine.h"

FMachine::FMachine(FString InName, ENetMode InNetMode) : Context(std::move(InName)), NetMode(InNetMode) {}

FMachine::~FMachine()
{
    DestroyWorld();
}

UWorld& FMachine::BuildWorld(const FWorldBuilder& Builder, bool bBeginPlay)
{
    // The old world goes before the clock is reset, so its actors' destructors still read the old
    // world's time.
    DestroyWorld();
    FMachineScope Scope(Context);
    Context.WorldTimeSeconds = 0.0;
    World = std::make_unique<UWorld>();
    World->SetFName(FName(Context.GetName() + "_World"));
    World->SetNetMode(NetMode);
    if (Builder)
    {
        Builder(*World);
    }
    if (bBeginPlay)
    {
        World->BeginPlay();
    }
    return *World;
}

void FMachine::DestroyWorld()
{
    if (World)
    {
        // Actors' destructors may reach per-machine state.
        FMachineScope Scope(Context);
        World.reset();
    }
}

void FMachine::Stamp(int64 Frame)
{
    Context.Frame = Frame;
    Context.WorldTimeSeconds = World ? World->GetTimeSecondsPrecise() : 0.0;
}

void FMachine::StepFrame(double DeltaSeconds, int64 Frame)
{
    FMachineScope Scope(Context);
    if (World)
    {
        World->AdvanceTime(static_cast<float>(DeltaSeconds));
    }
    // Stamped after time advances and before delivery, so message handlers and ticks see this
    // frame's number and time.
    Stamp(Frame);
    if (Hooks.DeliverMessages)
    {
        Hooks.DeliverMessages(*this);
    }
    // A hook may have replaced the world: read it again at each step.
    if (World)
    {
        World->TickActors();
    }
    if (World)
    {
        World->RunTimers();
    }
    if (Hooks.Replicate)
    {
        Hooks.Replicate(*this);
    }
    if (Hooks.Flush)
    {
        Hooks.Flush(*this);
    }
    if (World)
    {
        World->FlushDestroyedActors();
    }
}
