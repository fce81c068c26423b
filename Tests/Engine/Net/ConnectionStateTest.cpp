// The connection state table: what every item received in every state does, on either side.

#include "Net/NetConnectionState.h"

#include <gtest/gtest.h>

namespace
{
using EState = ENetConnectionState;

// One row of the table: an item arriving at one side in a given state, and the answer expected.
// Rows are filled by position, so the order of these fields is the order of the columns.
struct FTransitionCase
{
    // The side that receives the item, not the one that sent it.
    bool bServer;
    EState State;
    ENetItem Kind;
    // The state it leads to when taken.
    EState Next;
    // ENetDrop::Count when taken.
    ENetDrop Drop;
};

// Count is no drop reason of its own, so it can stand for an item that was not dropped.
constexpr ENetDrop Taken = ENetDrop::Count;
constexpr ENetDrop OutOfTurn = ENetDrop::OutOfSequence;

const char* SideName(bool bServer)
{
    return bServer ? "server" : "client";
}
} // namespace

// Each row hands its state straight to GetNetTransition, so rows don't build on one another and
// can be added or reordered freely. The rows use just the items their side may receive; the other
// direction is covered by the next test.
TEST(ConnectionState, EachItemInEachStateLeadsWhereTheJoiningGoes)
{
    // Read as a path, the server goes from Open by Hello to Welcomed and by Join to Joining. No
    // row takes it on to Joined: a Call or second Join while Joining is out of turn. A client goes
    // from Requested by Welcome to Welcomed, and from Joining by Joined to Joined; a Travel then
    // sends it back to Welcomed.
    const FTransitionCase Cases[] = {
        // Server: request, then join, then calls; each once, in that order.
        {true, EState::Open, ENetItem::Hello, EState::Welcomed, Taken},
        {true, EState::Open, ENetItem::Join, EState::Open, OutOfTurn},
        {true, EState::Open, ENetItem::Call, EState::Open, OutOfTurn},
        {true, EState::Welcomed, ENetItem::Hello, EState::Open, OutOfTurn},
        {true, EState::Welcomed, ENetItem::Join, EState::Joining, Taken},
        {true, EState::Welcomed, ENetItem::Call, EState::Open, OutOfTurn},
        {true, EState::Joining, ENetItem::Join, EState::Open, OutOfTurn},
        {true, EState::Joining, ENetItem::Call, EState::Open, OutOfTurn},
        {true, EState::Joined, ENetItem::Call, EState::Joined, Taken},
        {true, EState::Joined, ENetItem::Join, EState::Open, OutOfTurn},
        {true, EState::Joined, ENetItem::Hello, EState::Open, OutOfTurn},
        {true, EState::Refused, ENetItem::Hello, EState::Open, OutOfTurn},
        {true, EState::Refused, ENetItem::Call, EState::Open, OutOfTurn},
        // Client: the answer, the map's world items, the login, travels; a refusal at any time.
        {false, EState::Requested, ENetItem::Welcome, EState::Welcomed, Taken},
        {false, EState::Requested, ENetItem::Refused, EState::Requested, Taken},
        {false, EState::Requested, ENetItem::Travel, EState::Open, OutOfTurn},
        {false, EState::Requested, ENetItem::Joined, EState::Open, OutOfTurn},
        {false, EState::Requested, ENetItem::Spawn, EState::Open, OutOfTurn},
        {false, EState::Requested, ENetItem::Call, EState::Open, OutOfTurn},
        {false, EState::Welcomed, ENetItem::Welcome, EState::Open, OutOfTurn},
        {false, EState::Welcomed, ENetItem::Joined, EState::Open, OutOfTurn},
        {false, EState::Welcomed, ENetItem::Spawn, EState::Welcomed, Taken},
        {false, EState::Welcomed, ENetItem::Travel, EState::Welcomed, Taken},
        {false, EState::Joining, ENetItem::Joined, EState::Joined, Taken},
        {false, EState::Joining, ENetItem::Properties, EState::Joining, Taken},
        {false, EState::Joining, ENetItem::Call, EState::Joining, Taken},
        {false, EState::Joined, ENetItem::Joined, EState::Open, OutOfTurn},
        {false, EState::Joined, ENetItem::Welcome, EState::Open, OutOfTurn},
        {false, EState::Joined, ENetItem::Destroy, EState::Joined, Taken},
        {false, EState::Joined, ENetItem::Role, EState::Joined, Taken},
        {false, EState::Joined, ENetItem::Travel, EState::Welcomed, Taken},
        {false, EState::Joined, ENetItem::Refused, EState::Joined, Taken},
    };
    for (const FTransitionCase& Case : Cases)
    {
        // Names the row in a failure message, since the expectations below are shared by the whole
        // table.
        SCOPED_TRACE(testing::Message() << SideName(Case.bServer) << " " << GetConnectionStateName(Case.State)
                                        << " item " << static_cast<int>(Case.Kind));
        // The kind is passed as a raw byte, which lets the next test also pass values that are no
        // ENetItem.
        const FNetTransition Transition =
            GetNetTransition(Case.bServer, Case.State, static_cast<uint8>(Case.Kind));
        EXPECT_EQ(Transition.Drop, Case.Drop);
        // For a dropped item the row's Next is just a filler, Open, and is not compared.
        if (Case.Drop == Taken)
        {
            EXPECT_EQ(Transition.Next, Case.Next);
        }
    }
}

// Checks that direction and kind are judged ahead of the state: a Join reaching a client is
// WrongDirection in each state, never OutOfSequence.
TEST(ConnectionState, ItemsOfTheOtherDirectionAndUnknownKindsAreDroppedInEveryState)
{
    // Call is in neither list because both sides can take it, as the table above shows for Joined
    // on the server and Joining on the client.
    const ENetItem ToServer[] = {ENetItem::Hello, ENetItem::Join};
    const ENetItem ToClient[] = {ENetItem::Welcome, ENetItem::Refused, ENetItem::Joined,
                                 ENetItem::Travel,  ENetItem::Spawn,   ENetItem::Properties,
                                 ENetItem::Role,    ENetItem::Destroy};
    // Walks the states by value, so it relies on them running from 0 up to Count without gaps. A
    // state added before Count is covered without a change here.
    for (int32 Index = 0; Index < static_cast<int32>(EState::Count); ++Index)
    {
        const EState State = static_cast<EState>(Index);
        SCOPED_TRACE(GetConnectionStateName(State));
        for (const ENetItem Kind : ToClient)
        {
            EXPECT_EQ(GetNetTransition(true, State, static_cast<uint8>(Kind)).Drop, ENetDrop::WrongDirection);
        }
        for (const ENetItem Kind : ToServer)
        {
            EXPECT_EQ(GetNetTransition(false, State, static_cast<uint8>(Kind)).Drop,
                      ENetDrop::WrongDirection);
        }
        // These bytes must stay unassigned in ENetItem; giving one to a new item would fail the
        // checks below.
        for (const uint8 Kind : {uint8{0}, uint8{12}, uint8{200}})
        {
            // Both sides must give the same answer, since a kind that is unknown has no direction
            // to be wrong about.
            EXPECT_EQ(GetNetTransition(true, State, Kind).Drop, ENetDrop::UnknownItem);
            EXPECT_EQ(GetNetTransition(false, State, Kind).Drop, ENetDrop::UnknownItem);
        }
    }
}
