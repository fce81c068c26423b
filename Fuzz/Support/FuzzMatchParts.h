#pragma once
// What one fuzz match is made of, in the order it must be torn down (clients before the host, instances
// before the runtime).

#include "InjectingEndpoint.h"

#include "Net/InProcessNetwork.h"
#include "Runtime/GameInstance.h"
#include "Runtime/Runtime.h"

#include <memory>

struct FFuzzMatchParts
{
    FFuzzMatchParts();
    ~FFuzzMatchParts();

    FRuntime Runtime;
    FInProcessNetwork Network;
    std::unique_ptr<FGameInstance> Host;
    std::unique_ptr<FGameInstance> Client;
    FInjectingEndpoint* HostEndpoint = nullptr;
    FInjectingEndpoint* ClientEndpoint = nullptr;
};
