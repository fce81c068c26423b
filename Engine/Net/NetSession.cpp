/*
 * Runs the login handshake and map travel for both ends of a connection. A client sends Hello when
 * its connection is added, the server answers Welcome or Refused, the client asks to join once it
 * has a world, and the server logs it in once it has one too. HandleItem drives this from incoming
 * items, and OnWorldBound takes up whoever had to wait for a world. Epoch numbers the current
 * world, so that traffic of another one is dropped. Outgoing bodies are built in the shared
 * Scratch, reset before each use.
 */
#include "Net/NetSession.h"

#include "Core/Log.h"
#include "Net/NetMessages.h"

#include <algorithm>

FNetSession::FNetSession(bool bInServer, INetEndpoint& InEndpoint, FNetDriverHooks& InHooks,
                         FNetDropCounters& InDrops, FString InClientOptions,
                         std::function<bool()> InWorldBound, std::function<void()> InDetachWorld)
    : bServer(bInServer), Endpoint(InEndpoint), Hooks(InHooks), Drops(InDrops),
      ClientOptions(std::move(InClientOptions)), WorldBound(std::move(InWorldBound)),
      DetachWorld(std::move(InDetachWorld))
{
}

FNetConnection* FNetSession::FindConnection(FConnectionId Id) const
{
    for (const std::unique_ptr<FNetConnection>& Connection : Connections)
    {
        if (Connection->GetId() == Id)
        {
            return Connection.get();
        }
    }
    return nullptr;
}

// The list holds pointers, so the returned reference stays valid when the list grows, until the
// connection itself is removed.
FNetConnection& FNetSession::AddConnection(FConnectionId Id)
{
    Connections.push_back(std::make_unique<FNetConnection>(Id, Endpoint.GetRemoteAddress(Id)));
    FNetConnection& Connection = *Connections.back();
    Connection.SetLoginDeadline(Now + LoginTimeoutSeconds);
    if (!bServer)
    {
        Scratch.Reset();
        NetMessages::WriteText(Scratch, ClientOptions);
        Send(Connection, EMessageChannel::Reliable, ENetItem::Hello, Scratch.GetView());
        SetState(Connection, ENetConnectionState::Requested);
    }
    return Connection;
}

// Only the server times logins, and only in the states before Joined; a refused connection is left
// to CloseRefused. The deadline itself counts as overdue: with a deadline of 30, a Now of 30 is
// late. Nothing is closed here, the caller gets the ids.
TArray<FConnectionId> FNetSession::GetOverdueLogins() const
{
    TArray<FConnectionId> Overdue;
    if (!bServer)
    {
        return Overdue;
    }
    for (const std::unique_ptr<FNetConnection>& Connection : Connections)
    {
        const ENetConnectionState State = Connection->GetState();
        const bool bLoggingIn = State == ENetConnectionState::Open ||
                                State == ENetConnectionState::Welcomed ||
                                State == ENetConnectionState::Joining;
        if (bLoggingIn && Now >= Connection->GetLoginDeadline())
        {
            Overdue.Add(Connection->GetId());
        }
    }
    return Overdue;
}

// Ownership passes to the caller, so the connection outlives its place in the list and can still
// be read while it is cleaned up. An unknown id gives null.
std::unique_ptr<FNetConnection> FNetSession::TakeConnection(FConnectionId Id)
{
    const auto Found =
        std::find_if(Connections.begin(), Connections.end(),
                     [Id](const std::unique_ptr<FNetConnection>& C) { return C->GetId() == Id; });
    if (Found == Connections.end())
    {
        return nullptr;
    }
    std::unique_ptr<FNetConnection> Gone = std::move(*Found);
    Connections.erase(Found);
    SetState(*Gone, ENetConnectionState::Closed);
    return Gone;
}

// Refuse only marks a connection, because HandleItem and OnWorldBound still hold references to it
// or walk the list; the removal happens here.
void FNetSession::CloseRefused()
{
    for (size_t Index = 0; Index < Connections.size();)
    {
        if (Connections[Index]->GetState() == ENetConnectionState::Refused)
        {
            Endpoint.Disconnect(Connections[Index]->GetId());
            // The next connection slides into this index, so the index must not advance: after
            // erasing 1 of 0, 1, 2, the old 2 is looked at as 1.
            Connections.erase(Connections.begin() + static_cast<std::ptrdiff_t>(Index));
        }
        else
        {
            ++Index;
        }
    }
}

void FNetSession::SetState(FNetConnection& Connection, ENetConnectionState NewState)
{
    if (Connection.GetState() != NewState)
    {
        KAZ_LOG("FNetSession %s: %s -> %s", Connection.GetRemoteAddress(),
                GetConnectionStateName(Connection.GetState()), GetConnectionStateName(NewState));
    }
    Connection.SetState(NewState);
}

// Only looks the transition up and notes the drop when it is not taken; the caller applies Next
// itself, after its own further checks.
FNetTransition FNetSession::Check(const FNetConnection& Connection, ENetItem Kind)
{
    const FNetTransition Transition =
        GetNetTransition(bServer, Connection.GetState(), static_cast<uint8>(Kind));
    if (!Transition.IsTaken())
    {
        Drops.Note(Transition.Drop, Connection.GetRemoteAddress());
    }
    return Transition;
}

bool FNetSession::AcceptsWorldItem(FNetConnection& Connection, uint16 MessageEpoch)
{
    // Equality, not order, decides: at epoch 4 an item of epoch 3 is dropped, and so is one of
    // epoch 5 whose Travel has not been handled yet.
    if (MessageEpoch != Epoch)
    {
        Drops.Note(ENetDrop::StaleWorld, Connection.GetRemoteAddress());
        return false;
    }
    if (!bServer && !WorldBound())
    {
        Drops.Note(ENetDrop::OutOfSequence, Connection.GetRemoteAddress());
        return false;
    }
    return true;
}

// Each handled kind decodes its body before checking the state, so a broken body counts as
// MalformedMessage in whatever state it comes.
void FNetSession::HandleItem(FNetConnection& Connection, ENetItem Kind, uint16 MessageEpoch, FNetReader& Item)
{
    const FString& From = Connection.GetRemoteAddress();
    switch (Kind)
    {
    case ENetItem::Hello:
    {
        FString Options;
        if (!NetMessages::ReadText(Item, Options))
        {
            return Drops.Note(ENetDrop::MalformedMessage, From);
        }
        // MessageEpoch is not compared for a Hello: the client learns the server's epoch only from
        // the Welcome.
        const FNetTransition Transition = Check(Connection, Kind);
        if (!Transition.IsTaken())
        {
            return;
        }
        Connection.SetOptions(Options);
        const FString Refusal = Hooks.PreLogin ? Hooks.PreLogin(Connection, Options) : FString();
        if (!Refusal.IsEmpty())
        {
            return Refuse(Connection, Refusal);
        }
        SetState(Connection, Transition.Next);
        Scratch.Reset();
        NetMessages::WriteWorld(Scratch, MapUrl, Epoch);
        Send(Connection, EMessageChannel::Reliable, ENetItem::Welcome, Scratch.GetView());
        return;
    }
    case ENetItem::Join:
    {
        FString Options;
        if (!NetMessages::ReadText(Item, Options))
        {
            return Drops.Note(ENetDrop::MalformedMessage, From);
        }
        const FNetTransition Transition = Check(Connection, Kind);
        if (!Transition.IsTaken())
        {
            return;
        }
        // A Join sent before the client saw a Travel carries the old epoch. It is dropped before
        // the state changes, so the connection can still join the new world.
        if (MessageEpoch != Epoch)
        {
            return Drops.Note(ENetDrop::StaleWorld, From);
        }
        // The options are kept because the login may have to wait: without a world the connection
        // stays in the new state until OnWorldBound logs it in.
        Connection.SetOptions(Options);
        SetState(Connection, Transition.Next);
        if (WorldBound())
        {
            LogIn(Connection);
        }
        return;
    }
    case ENetItem::Welcome:
    case ENetItem::Travel:
    {
        FString Url;
        uint16 NewEpoch = 0;
        if (!NetMessages::ReadWorld(Item, Url, NewEpoch))
        {
            return Drops.Note(ENetDrop::MalformedMessage, From);
        }
        const FNetTransition Transition = Check(Connection, Kind);
        if (!Transition.IsTaken())
        {
            return;
        }
        const bool bTravel = Kind == ENetItem::Travel;
        // A travel leaves the old world's replicas to the world's owner, who replaces the world; a
        // welcome keeps a world bound already (a map loaded before joining).
        if (bTravel)
        {
            DetachWorld();
        }
        // Epoch and state are set before the hook, since a world bound in it may send the Join at
        // once; setting the state afterwards would overwrite Joining.
        Epoch = NewEpoch;
        SetState(Connection, Transition.Next);
        // The id is copied first because the hook may remove the connection. The lookup below then
        // fails before Connection is touched again.
        const FConnectionId Id = Connection.GetId();
        const std::function<void(const FString&)>& Hook = bTravel ? Hooks.OnTravel : Hooks.OnWelcome;
        if (Hook)
        {
            Hook(Url);
        }
        // The hook may have bound a world already, and with it asked to join.
        if (FindConnection(Id) == &Connection && WorldBound() &&
            Connection.GetState() == ENetConnectionState::Welcomed)
        {
            SendJoin(Connection);
        }
        return;
    }
    case ENetItem::Refused:
    {
        FString Text;
        if (!NetMessages::ReadText(Item, Text))
        {
            return Drops.Note(ENetDrop::MalformedMessage, From);
        }
        if (!Check(Connection, Kind).IsTaken())
        {
            return;
        }
        // The refusal is stored before the hook runs, so that the hook finds it in place. The
        // connection's state is not changed here.
        bRefused = true;
        RefusalText = Text;
        KAZ_LOG("FNetDriver::HandleClientItem refused: %s", Text);
        if (Hooks.OnRefused)
        {
            Hooks.OnRefused(Text);
        }
        return;
    }
    case ENetItem::Joined:
    {
        // Joined has an empty body, so even one byte makes it malformed.
        if (!Item.CheckAtEnd())
        {
            return Drops.Note(ENetDrop::MalformedMessage, From);
        }
        const FNetTransition Transition = Check(Connection, Kind);
        if (!Transition.IsTaken())
        {
            return;
        }
        SetState(Connection, Transition.Next);
        if (Hooks.OnJoined)
        {
            Hooks.OnJoined();
        }
        return;
    }
    // Other kinds, such as Spawn or Call, are no part of the handshake and are passed over without
    // noting a drop.
    default:
        return;
    }
}

// The server logs in those whose Join came before its world. A client uses its first connection
// only, and one not welcomed yet needs nothing here: the Welcome will find the world bound and
// send the Join.
void FNetSession::OnWorldBound()
{
    if (bServer)
    {
        for (const std::unique_ptr<FNetConnection>& Connection : Connections)
        {
            if (Connection->GetState() == ENetConnectionState::Joining)
            {
                LogIn(*Connection);
            }
        }
    }
    else if (FNetConnection* Connection = Connections.empty() ? nullptr : Connections.front().get())
    {
        if (Connection->GetState() == ENetConnectionState::Welcomed)
        {
            SendJoin(*Connection);
        }
    }
}

void FNetSession::Travel(const FString& Url)
{
    // Set before the loop and for the skipped connections too: one still in Open gets this map in
    // its later Welcome.
    MapUrl = Url;
    for (const std::unique_ptr<FNetConnection>& Connection : Connections)
    {
        const ENetConnectionState State = Connection->GetState();
        if (State != ENetConnectionState::Joined && State != ENetConnectionState::Welcomed &&
            State != ENetConnectionState::Joining)
        {
            continue;
        }
        // Whatever the old world still had to say goes out before the travel, in messages of its epoch.
        FNetOutbox& Outbox = Connection->GetOutbox();
        Outbox.Close(EMessageChannel::Reliable);
        Outbox.Close(EMessageChannel::Unreliable);
        Scratch.Reset();
        // Epoch is sent as the new world's number and is not advanced here, so it must already be
        // the new one when Travel is called.
        NetMessages::WriteWorld(Scratch, Url, Epoch);
        Send(*Connection, EMessageChannel::Reliable, ENetItem::Travel, Scratch.GetView());
        // Closed again so that nothing appended later shares the travel's message.
        Outbox.Close(EMessageChannel::Reliable);
        SetState(*Connection, ENetConnectionState::Welcomed);
        Connection->SetPlayerController(nullptr);
        // Welcomed counts as logging in again, so a fresh deadline is needed: a player whose first
        // deadline was 20 would otherwise be overdue at once in a travel at 500.
        Connection->SetLoginDeadline(Now + LoginTimeoutSeconds);
    }
}

void FNetSession::Refuse(FNetConnection& Connection, const FString& Text)
{
    KAZ_LOG("FNetDriver::Refuse %s: %s", Connection.GetRemoteAddress(), Text);
    Scratch.Reset();
    NetMessages::WriteText(Scratch, Text);
    Send(Connection, EMessageChannel::Reliable, ENetItem::Refused, Scratch.GetView());
    SetState(Connection, ENetConnectionState::Refused);
}

// A null controller from the Login hook means refusal, with a default text when the hook gave
// none. Without a hook everyone joins, with no controller.
void FNetSession::LogIn(FNetConnection& Connection)
{
    AActor* Controller = nullptr;
    FString Error;
    if (Hooks.Login)
    {
        Controller = Hooks.Login(Connection, Connection.GetOptions(), Error);
        if (!Controller)
        {
            return Refuse(Connection, Error.IsEmpty() ? FString("Login failed") : Error);
        }
    }
    // Controller and state are in place before PostLogin, which therefore sees a joined
    // connection.
    Connection.SetPlayerController(Controller);
    SetState(Connection, ENetConnectionState::Joined);
    Send(Connection, EMessageChannel::Reliable, ENetItem::Joined, {});
    KAZ_LOG("FNetDriver::LogIn %s joined", Connection.GetRemoteAddress());
    if (Hooks.PostLogin)
    {
        Hooks.PostLogin(Connection);
    }
}

void FNetSession::SendJoin(FNetConnection& Connection)
{
    // Leaving Welcomed first keeps the Join single: both callers send it only from that state, so
    // a world bound inside the welcome hook does not lead to a second one.
    SetState(Connection, ENetConnectionState::Joining);
    Scratch.Reset();
    NetMessages::WriteText(Scratch, ClientOptions);
    Send(Connection, EMessageChannel::Reliable, ENetItem::Join, Scratch.GetView());
}
