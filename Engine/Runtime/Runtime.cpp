#include "Runtime/Runtime.h"

#include <algorithm>
#include <cstdlib>

FRuntime::FRuntime(const FRuntimeSettings& InSettings)
    : Settings(InSettings), Clock(InSettings.ClockMode, InSettings.StepSeconds), Workers(InSettings.Threads)
{
    std::srand(Settings.Seed);
}

FRuntime::~FRuntime()
{
    // Clients go before servers, the reverse of the stepping order.
    while (!Machines.empty())
    {
        // Popped one by one because the standard does not fix the order in which a vector destroys
        // its elements.
        Machines.pop_back();
    }
}

FMachine& FRuntime::AddMachine(const FString& Name, ENetMode NetMode)
{
    auto Machine = std::make_unique<FMachine>(Name, NetMode);
    // The reference outlives any regrowth of the vector, since the machine itself stays on the
    // heap.
    FMachine& Added = *Machine;
    // Servers first, then clients; each group keeps the order of addition.
    const auto IsClient = [](const std::unique_ptr<FMachine>& M) { return !M->IsServer(); };
    if (Added.IsServer())
    {
        // With S1, C1, C2 present, adding S2 gives S1, S2, C1, C2. With no client, find_if returns
        // the end and the server is appended.
        Machines.insert(std::find_if(Machines.begin(), Machines.end(), IsClient), std::move(Machine));
    }
    else
    {
        Machines.push_back(std::move(Machine));
    }
    return Added;
}

FMachine* FRuntime::FindMachine(const FString& Name) const
{
    for (const std::unique_ptr<FMachine>& Machine : Machines)
    {
        if (Machine->GetName() == Name)
        {
            return Machine.get();
        }
    }
    return nullptr;
}

void FRuntime::StepFrame()
{
    const double DeltaSeconds = Clock.NextFrameSeconds();
    ++Frame;
    // Servers are first in the list, and step first, one after the other.
    size_t FirstClient = 0;
    for (; FirstClient < Machines.size() && Machines[FirstClient]->IsServer(); ++FirstClient)
    {
        Machines[FirstClient]->StepFrame(DeltaSeconds, Frame);
    }
    Workers.Run(Machines.size() - FirstClient, [this, FirstClient, DeltaSeconds](size_t Index)
                { Machines[FirstClient + Index]->StepFrame(DeltaSeconds, Frame); });
}

void FRuntime::StepFrames(int32 Count)
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        StepFrame();
    }
}

void FRuntime::RunForSeconds(double Seconds)
{
    // From a fresh clock with 1/60 steps, one second takes 60 frames; without the margin, a sum a
    // hair under 1.0 would cost a 61st.
    const double End = Clock.GetElapsedSeconds() + Seconds;
    // A small margin absorbs the rounding of summing fixed steps.
    while (Clock.GetElapsedSeconds() + 1e-9 < End)
    {
        StepFrame();
    }
}
