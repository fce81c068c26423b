/*
 * Holds at most one pending travel per machine, in that machine's context: Request fills the slot
 * and Take empties it.
 */
#include "Framework/ServerTravelRequest.h"

#include "Core/Log.h"
#include "Core/MachineContext.h"

void FServerTravelRequest::Request(const FString& Url)
{
    FServerTravelRequest& Pending = FMachineContext::Current().GetLocal<FServerTravelRequest>();
    KAZ_LOG("FServerTravelRequest::Request %s", Url);
    // A separate flag marks the request, so even an empty Url counts as one.
    Pending.bPending = true;
    Pending.Url = Url;
}

bool FServerTravelRequest::Take(FString& OutUrl)
{
    FServerTravelRequest& Pending = FMachineContext::Current().GetLocal<FServerTravelRequest>();
    if (!Pending.bPending)
    {
        return false;
    }
    OutUrl = Pending.Url;
    // Resets flag and Url together after the copy, so a second Take returns false until the next
    // Request.
    Pending = FServerTravelRequest();
    return true;
}

bool FServerTravelRequest::IsPending()
{
    return FMachineContext::Current().GetLocal<FServerTravelRequest>().bPending;
}
