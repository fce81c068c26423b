#include "Core/MachineContext.h"

namespace
{
thread_local FMachineContext* CurrentContext = nullptr;

FMachineContext& DefaultContext()
{
    static FMachineContext Default("default");
    return Default;
}
} // namespace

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
