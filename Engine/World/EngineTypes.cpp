/*
 * Turns net modes and net roles into the spelling of their enumerators, returned as string
 * literals that the caller must not free.
 */
#include "World/EngineTypes.h"

const char* GetNetModeName(ENetMode Mode)
{
    switch (Mode)
    {
    case NM_Standalone:
        return "NM_Standalone";
    case NM_DedicatedServer:
        return "NM_DedicatedServer";
    case NM_ListenServer:
        return "NM_ListenServer";
    case NM_Client:
        return "NM_Client";
    }
    // Reached only by a value outside the enumerators, such as one cast from a raw byte.
    return "NM_Unknown";
}

const char* GetNetRoleName(ENetRole Role)
{
    switch (Role)
    {
    case ROLE_None:
        return "ROLE_None";
    case ROLE_SimulatedProxy:
        return "ROLE_SimulatedProxy";
    case ROLE_AutonomousProxy:
        return "ROLE_AutonomousProxy";
    case ROLE_Authority:
        return "ROLE_Authority";
    }
    return "ROLE_Unknown";
}
