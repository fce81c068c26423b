#pragma once
// FNetConnection: the server's view of one client (on a client, its one connection to the server): its
// id and address, where it stands in joining, its URL options and its player controller; beside them,
// what the server knows the client holds of the replicated actors, and the messages waiting to be sent.

#include "Core/String.h"
#include "Net/ConnectionReplication.h"
#include "Net/NetConnectionState.h"
#include "Net/NetEndpoint.h"
#include "Net/NetOutbox.h"
#include "Object/WeakObjectPtr.h"
#include "World/Actor.h"

class FNetConnection
{
public:
    FNetConnection(FConnectionId InId, FString InRemoteAddress)
        : Id(InId), RemoteAddress(std::move(InRemoteAddress))
    {
    }

    FConnectionId GetId() const { return Id; }
    const FString& GetRemoteAddress() const { return RemoteAddress; }
    ENetConnectionState GetState() const { return State; }
    bool IsJoined() const { return State == ENetConnectionState::Joined; }
    // The URL options the client joined with ("?Name=Bob?Team=1"; as the client gave them).
    const FString& GetOptions() const { return Options; }

    // The player controller that Login made for this connection (null before, or after it is gone).
    // Every actor whose owner chain reaches it belongs to this connection.
    AActor* GetPlayerController() const { return PlayerController.Get(); }
    void SetPlayerController(AActor* Controller) { PlayerController = Controller; }

    // Moves the connection to another state; FNetSession::SetState, which logs each change, is the caller.
    void SetState(ENetConnectionState NewState);
    void SetOptions(FString InOptions) { Options = std::move(InOptions); }

    // Server: when the login must be done by (transport time); a connection still short of Joined then
    // is closed. Set when it opens and again when a travel sends it to load another map.
    double GetLoginDeadline() const { return LoginDeadline; }
    void SetLoginDeadline(double Seconds) { LoginDeadline = Seconds; }

    // Server: the remote calls a connection may have handled in one frame. An honest client sends a few
    // (its ship's place, its shots, its clock requests), a burst after a hold-up some tens; past this its
    // calls are dropped, so that one peer costs the host a bounded share of each frame.
    static constexpr uint32 MaxCallsPerFrame = 256;
    // Server: a connection over its budget this many frames in a row is flooding on purpose; it is closed.
    static constexpr uint32 MaxFramesOverCallBudget = 30;
    // Server: counts a call received; false when it is past this frame's budget.
    bool TakeCall() { return ++CallsThisFrame <= MaxCallsPerFrame; }
    // Server: a new frame begins; true once the connection has been over its budget for
    // MaxFramesOverCallBudget frames in a row.
    bool BeginCallFrame()
    {
        FramesOverCallBudget = CallsThisFrame > MaxCallsPerFrame ? FramesOverCallBudget + 1 : 0;
        CallsThisFrame = 0;
        return FramesOverCallBudget >= MaxFramesOverCallBudget;
    }

    FConnectionReplication& GetReplication() { return Replication; }
    const FConnectionReplication& GetReplication() const { return Replication; }
    FNetOutbox& GetOutbox() { return Outbox; }

private:
    FConnectionId Id;
    FString RemoteAddress;
    ENetConnectionState State = ENetConnectionState::Open;
    FString Options;
    TWeakObjectPtr<AActor> PlayerController;
    double LoginDeadline = 0.0;
    uint32 CallsThisFrame = 0;
    uint32 FramesOverCallBudget = 0;
    FConnectionReplication Replication;
    FNetOutbox Outbox;
};
