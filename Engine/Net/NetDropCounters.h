#pragma once
// What the replication layer turned away from the wire, per reason. Every message from a peer is checked
// before it changes anything; what fails is dropped and counted here, never asserted.

#include "Core/Types.h"

class FString;

#include <array>

enum class ENetDrop : uint8
{
    // The message or one of its items is cut short, oversized or holds a bad value.
    MalformedMessage,
    // An item kind this protocol does not have.
    UnknownItem,
    // An item that this side never receives (a client sending actors, a server sending logins).
    WrongDirection,
    // An item that comes before its time: world traffic before the join, a second join.
    OutOfSequence,
    // World traffic of a world that has since been left (it crossed a travel on the way).
    StaleWorld,
    // An actor id this machine does not know.
    UnknownActor,
    // A class name that names no actor class that can be built.
    UnknownClass,
    // A map actor the server named that this machine's map does not hold.
    UnknownStartupActor,
    // A new actor under an id already in use.
    DuplicateActor,
    // A property index past the end of the actor's class's list.
    UnknownProperty,
    // A remote-call id that names no declared call, or a call of another class than the actor's.
    UnknownFunction,
    // A call to the server on an actor the sending connection does not own.
    NotOwner,
    // A call to the server that its validation step refused.
    ValidationFailed,
    // A call to the server beyond the calls a connection may have handled in one frame.
    OverCallBudget,
    Count
};

struct FNetDropCounters
{
    std::array<uint64, static_cast<size_t>(ENetDrop::Count)> Counts{};

    void Add(ENetDrop Reason) { ++Counts[static_cast<size_t>(Reason)]; }
    // Counts an item dropped from the peer at From, and logs it.
    void Note(ENetDrop Reason, const FString& From);
    uint64 Get(ENetDrop Reason) const { return Counts[static_cast<size_t>(Reason)]; }
    uint64 Total() const;
    void Reset() { Counts = {}; }

    // The reason as logs print it ("UnknownActor", ...).
    static const char* GetName(ENetDrop Reason);
};
