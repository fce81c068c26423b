#include "Net/NetConnectionState.h"

#include <array>

namespace
{
using EState = ENetConnectionState;
constexpr size_t NumStates = static_cast<size_t>(EState::Count);
// Item kinds run from 1 (Hello) to Call; row index 0 is unused.
constexpr size_t NumKinds = static_cast<size_t>(ENetItem::Call) + 1;
using FRow = std::array<FNetTransition, NumKinds>;
using FTable = std::array<FRow, NumStates>;

constexpr FNetTransition To(EState Next)
{
    return {Next, ENetDrop::Count};
}
constexpr FNetTransition Drop(ENetDrop Reason)
{
    return {EState::Open, Reason};
}
constexpr FNetTransition OutOfTurn = Drop(ENetDrop::OutOfSequence);
constexpr FNetTransition Wrong = Drop(ENetDrop::WrongDirection);

// One state's row, by item kind: Hello, Welcome, Refused, Join, Joined, Travel, Spawn, Properties, Role,
// Destroy, Call.
constexpr FRow Row(FNetTransition Hello, FNetTransition Welcome, FNetTransition Refused, FNetTransition Join,
                   FNetTransition Joined, FNetTransition Travel, FNetTransition World)
{
    return {Drop(ENetDrop::UnknownItem),
            Hello,
            Welcome,
            Refused,
            Join,
            Joined,
            Travel,
            World,
            World,
            World,
            World,
            World};
}

// The server receives Hello, Join and calls; everything else goes the other way. A call is taken from
// a joined connection only (the World column holds it: the server receives no world items).
constexpr FRow ServerRow(FNetTransition Hello, FNetTransition Join, FNetTransition Call)
{
    FRow Result = Row(Hello, Wrong, Wrong, Join, Wrong, Wrong, Wrong);
    Result[static_cast<size_t>(ENetItem::Call)] = Call;
    return Result;
}

constexpr FTable ServerTable = {
    // Open: only the request.
    ServerRow(To(EState::Welcomed), OutOfTurn, OutOfTurn),
    // Requested: a client's state; a server never has it.
    ServerRow(OutOfTurn, OutOfTurn, OutOfTurn),
    // Welcomed: waiting for the join.
    ServerRow(OutOfTurn, To(EState::Joining), OutOfTurn),
    // Joining: one join is enough.
    ServerRow(OutOfTurn, OutOfTurn, OutOfTurn),
    // Joined: calls.
    ServerRow(OutOfTurn, OutOfTurn, To(EState::Joined)),
    // Refused, Closed: nothing more.
    ServerRow(OutOfTurn, OutOfTurn, OutOfTurn),
    ServerRow(OutOfTurn, OutOfTurn, OutOfTurn),
};

// The client receives everything but Hello and Join. A refusal may come at any time and changes nothing
// here (the server closes the connection); world items (spawns, properties, roles, destructions, calls)
// come once the map is named.
constexpr FRow ClientRow(FNetTransition Welcome, FNetTransition Joined, FNetTransition Travel,
                         FNetTransition World, EState Self)
{
    return Row(Wrong, Welcome, To(Self), Wrong, Joined, Travel, World);
}

constexpr FTable ClientTable = {
    // Open: a client says Hello as soon as it is connected; nothing comes before.
    ClientRow(OutOfTurn, OutOfTurn, OutOfTurn, OutOfTurn, EState::Open),
    // Requested: the answer.
    ClientRow(To(EState::Welcomed), OutOfTurn, OutOfTurn, OutOfTurn, EState::Requested),
    // Welcomed: loading the map; the join is not sent yet.
    ClientRow(OutOfTurn, OutOfTurn, To(EState::Welcomed), To(EState::Welcomed), EState::Welcomed),
    // Joining: the join was sent.
    ClientRow(OutOfTurn, To(EState::Joined), To(EState::Welcomed), To(EState::Joining), EState::Joining),
    // Joined.
    ClientRow(OutOfTurn, OutOfTurn, To(EState::Welcomed), To(EState::Joined), EState::Joined),
    // Refused, Closed: a client never has them while it reads.
    ClientRow(OutOfTurn, OutOfTurn, OutOfTurn, OutOfTurn, EState::Refused),
    ClientRow(OutOfTurn, OutOfTurn, OutOfTurn, OutOfTurn, EState::Closed),
};
} // namespace

FNetTransition GetNetTransition(bool bServer, ENetConnectionState State, uint8 Kind)
{
    const size_t StateIndex = static_cast<size_t>(State);
    if (Kind == 0 || Kind >= NumKinds || StateIndex >= NumStates)
    {
        return Drop(ENetDrop::UnknownItem);
    }
    return (bServer ? ServerTable : ClientTable)[StateIndex][Kind];
}

const char* GetConnectionStateName(ENetConnectionState State)
{
    switch (State)
    {
    case ENetConnectionState::Open:
        return "Open";
    case ENetConnectionState::Requested:
        return "Requested";
    case ENetConnectionState::Welcomed:
        return "Welcomed";
    case ENetConnectionState::Joining:
        return "Joining";
    case ENetConnectionState::Joined:
        return "Joined";
    case ENetConnectionState::Refused:
        return "Refused";
    case ENetConnectionState::Closed:
        return "Closed";
    case ENetConnectionState::Count:
        break;
    }
    return "Unknown";
}
