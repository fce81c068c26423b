#pragma once
// FMachine: one player's computer inside the process: its name, its per-machine context, its net mode
// and its world. The runtime steps it one frame at a time, with its context current:
//
//   deliver network messages (hook) -> tick actors (and the frame's overlaps) -> run due timers ->
//   replicate (hook) -> flush what was sent (hook) -> free the actors destroyed during the frame.

#include "Core/MachineContext.h"
#include "World/World.h"

#include <functional>
#include <memory>

class FMachine
{
public:
    FMachine(FString InName, ENetMode InNetMode);
    FMachine(const FMachine&) = delete;
    FMachine& operator=(const FMachine&) = delete;
    ~FMachine();

    const FString& GetName() const { return Context.GetName(); }
    FMachineContext& GetContext() { return Context; }
    ENetMode GetNetMode() const { return NetMode; }
    bool IsServer() const { return NetMode != NM_Client; }

    // Replaces the machine's world by a new one: net mode set, Builder run to place its actors (with the
    // machine's context current), then play begins unless told otherwise.
    using FWorldBuilder = std::function<void(UWorld& World)>;
    UWorld& BuildWorld(const FWorldBuilder& Builder, bool bBeginPlay = true);
    void DestroyWorld();
    UWorld* GetWorld() const { return World.get(); }

    // The network layer's parts of the frame; each may be empty.
    struct FFrameHooks
    {
        std::function<void(FMachine&)> DeliverMessages;
        std::function<void(FMachine&)> Replicate;
        std::function<void(FMachine&)> Flush;
    };
    FFrameHooks Hooks;

    // One frame of DeltaSeconds, numbered Frame, with this machine's context current.
    void StepFrame(double DeltaSeconds, int64 Frame);

private:
    void Stamp(int64 Frame);

    FMachineContext Context;
    ENetMode NetMode;
    std::unique_ptr<UWorld> World;
};
