/*
 * Counts items dropped from a peer by reason and turns a reason into the text the log prints. Note
 * does both in one call, while Total adds up the counts of all reasons.
 */
#include "Net/NetDropCounters.h"

#include "Core/Log.h"

#include <numeric>

void FNetDropCounters::Note(ENetDrop Reason, const FString& From)
{
    Add(Reason);
    KAZ_LOG("FNetDriver::HandleMessage dropped an item from %s: %s", From, GetName(Reason));
}

uint64 FNetDropCounters::Total() const
{
    // The uint64{0} start sets the type of the running sum; a plain 0 would add in int and cut
    // large totals.
    return std::accumulate(Counts.begin(), Counts.end(), uint64{0});
}

const char* FNetDropCounters::GetName(ENetDrop Reason)
{
    switch (Reason)
    {
    case ENetDrop::MalformedMessage:
        return "MalformedMessage";
    case ENetDrop::UnknownItem:
        return "UnknownItem";
    case ENetDrop::WrongDirection:
        return "WrongDirection";
    case ENetDrop::OutOfSequence:
        return "OutOfSequence";
    case ENetDrop::StaleWorld:
        return "StaleWorld";
    case ENetDrop::UnknownActor:
        return "UnknownActor";
    case ENetDrop::UnknownClass:
        return "UnknownClass";
    case ENetDrop::UnknownStartupActor:
        return "UnknownStartupActor";
    case ENetDrop::DuplicateActor:
        return "DuplicateActor";
    case ENetDrop::UnknownProperty:
        return "UnknownProperty";
    case ENetDrop::UnknownFunction:
        return "UnknownFunction";
    case ENetDrop::NotOwner:
        return "NotOwner";
    case ENetDrop::ValidationFailed:
        return "ValidationFailed";
    case ENetDrop::OverCallBudget:
        return "OverCallBudget";
    // Count is the number of reasons and not a reason itself, so it ends in the same text as a
    // value outside the enum.
    case ENetDrop::Count:
        break;
    }
    return "Unknown";
}
