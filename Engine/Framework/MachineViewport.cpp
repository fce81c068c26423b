/*
 * Looks the viewport up in whichever machine context is current at the call.
 */
#include "Framework/MachineViewport.h"

#include "Core/MachineContext.h"

FMachineViewport& FMachineViewport::Get()
{
    return FMachineContext::Current().GetLocal<FMachineViewport>();
}
