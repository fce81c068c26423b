#pragma once
// Where a connection stands in joining, and what each item received in each state does: the connection
// state machine as a table. Every item from the wire is looked up here before it acts; an item the table
// turns away is dropped and counted with the table's reason.

#include "Net/NetDropCounters.h"
#include "Net/NetProtocol.h"

enum class ENetConnectionState : uint8
{
    // The transport connection is open; nothing has been said yet.
    Open,
    // Client: the join request (Hello) was sent; waiting for the server's answer.
    Requested,
    // Server: the request passed PreLogin and the map was named; waiting for the client's Join.
    // Client: the map was named (or a travel named a new one) and is being loaded.
    Welcomed,
    // Server: the Join arrived and waits for a world to be bound. Client: the Join was sent.
    Joining,
    // Logged in: the player's world is replicated over it.
    Joined,
    // Refused by the server; it closes once the refusal has gone out.
    Refused,
    Closed,
    Count
};

// "Open", "Welcomed", ...
const char* GetConnectionStateName(ENetConnectionState State);

// What one received item does in one state: the state it leads to, or the reason it is dropped.
struct FNetTransition
{
    ENetConnectionState Next = ENetConnectionState::Open;
    // ENetDrop::Count when the item is taken.
    ENetDrop Drop = ENetDrop::Count;

    bool IsTaken() const { return Drop == ENetDrop::Count; }
    bool operator==(const FNetTransition&) const = default;
};

// The transition of an item of kind Kind (as it came off the wire) received in State, on a server or on a
// client. The Hello a server takes may still be refused by PreLogin, and a Join it takes logs in at once
// when a world is bound: those steps follow from the hooks, not from the item.
FNetTransition GetNetTransition(bool bServer, ENetConnectionState State, uint8 Kind);
