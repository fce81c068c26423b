#pragma once
// The addresses other machines of the local network can reach this one at: every IPv4 address of an
// interface that is up and is not the loopback, in the system's order; the loopback's own when that is
// all there is.

#include "Core/Array.h"
#include "Core/String.h"

TArray<FString> GetLocalAddresses();
// "10.77.0.2" from "10.77.0.2:51234": the host part of an address as the transport prints it.
FString WithoutPort(const FString& Address);
