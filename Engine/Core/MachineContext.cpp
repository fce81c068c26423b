/*
 * Tracks which machine context is current on each thread, with one process-wide default when none
 * is selected; scopes restore the previous pointer, so they must end in reverse order.
 */
#include "Core/MachineContext.h"

#include <atomic>

namespace
{
thread_local FMachineContext* CurrentContext = nullptr;

FMachineContext& DefaultContext()
{
    static FMachineContext Default("default");
    return Default;
}
} // namespace

size_t FMachineContext::NextLocalSlot()
{
    // Atomic because threads may request slots for different item types at once.
    static std::atomic<size_t> Next{0};
    return Next++;
}

FMachineContext::FMachineContext(FString InName) : Name(std::move(InName)) {}

FMachineContext::~FMachineContext()
{
    if (CurrentContext == this)
    {
        CurrentContext = nullptr;
    }
}

FMachineContext& FMachineContext::Current()
{
    return CurrentContext ? *CurrentContext : DefaultContext();
}

FMachineScope::FMachineScope(FMachineContext& Context) : Previous(CurrentContext)
{
    CurrentContext = &Context;
}

FMachineScope::~FMachineScope()
{
    CurrentContext = Previous;
}
