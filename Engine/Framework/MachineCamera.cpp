/*
 * Looks the camera up in whichever machine context is current at the call.
 */
#include "Framework/MachineCamera.h"

#include "Core/MachineContext.h"

FMachineCamera& FMachineCamera::Get()
{
    return FMachineContext::Current().GetLocal<FMachineCamera>();
}
