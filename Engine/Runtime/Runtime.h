#pragma once
// FRuntime: runs machines in one process. Every frame it asks its clock for the frame's duration and
// steps each machine once, servers before clients (in the order they were added otherwise).
// It seeds the C library's rand from the run's seed when it starts.
//
// With more than one thread, the clients of a frame are stepped side by side once the servers are done.
// That plays the same frame as stepping them one after the other: a client talks only to its server,
// over links of its own, and keeps its state in its own machine, so no client's step reads what another
// client's step of the same frame writes. Whatever a client sends its server waits on their link until
// the server's next frame, which starts after every client is done.

#include "Runtime/Machine.h"
#include "Runtime/MachineWorkers.h"
#include "Runtime/RuntimeClock.h"

#include <memory>
#include <vector>

struct FRuntimeSettings
{
    uint32 Seed = 0;
    EClockMode ClockMode = EClockMode::Virtual;
    double StepSeconds = FRuntimeClock::DefaultStepSeconds;
    // Threads that step the clients of a frame, the caller's included; 1 steps every machine in turn.
    int32 Threads = 1;
};

class FRuntime
{
public:
    explicit FRuntime(const FRuntimeSettings& InSettings = FRuntimeSettings());
    FRuntime(const FRuntime&) = delete;
    FRuntime& operator=(const FRuntime&) = delete;
    ~FRuntime();

    const FRuntimeSettings& GetSettings() const { return Settings; }

    FMachine& AddMachine(const FString& Name, ENetMode NetMode);
    FMachine* FindMachine(const FString& Name) const;

    void StepFrame();
    void StepFrames(int32 Count);
    // Steps frames until at least Seconds of game time have passed (bounded by the clock's step).
    void RunForSeconds(double Seconds);

    // Frames stepped so far; the number of the frame being (or last) stepped.
    int64 GetFrame() const { return Frame; }
    double GetElapsedSeconds() const { return Clock.GetElapsedSeconds(); }

private:
    FRuntimeSettings Settings;
    FRuntimeClock Clock;
    std::vector<std::unique_ptr<FMachine>> Machines;
    int64 Frame = 0;
    FMachineWorkers Workers;
};
