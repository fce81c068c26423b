#pragma once
// FRemoteCallChannel: remote calls crossing the network, both ways. Sending: a call's item is written once
// and queued for every connection it goes to (a server call to the server, a client call to the owner, a
// multicast to every joined connection the actor is relevant to), the actor opened first where the
// connection lacks it. Receiving: the call is checked (known, on an actor of its class, arguments whole;
// on the server, from the owning connection and passing its validation step) and run.

#include "Net/NetConnection.h"
#include "Net/NetDropCounters.h"
#include "Net/NetObjectRegistry.h"
#include "Net/NetReader.h"
#include "Net/NetSession.h"
#include "Net/RemoteFunction.h"

#include <memory>
#include <unordered_map>

class FReplicationServer;

class FRemoteCallChannel
{
public:
    FRemoteCallChannel(FNetObjectRegistry& InRegistry, FNetSession& InSession, FReplicationServer& InServer,
                       FNetDropCounters& InDrops)
        : Registry(InRegistry), Session(InSession), Server(InServer), Drops(InDrops)
    {
    }

    void Send(AActor& Target, const FRemoteFunction& Function, const FRemoteCallPayload& Payload);
    // A Call item from the connection, its world checked already.
    void Handle(FNetConnection& Connection, FNetReader& Item);

private:
    struct FKnownFunction
    {
        const FRemoteFunction* Function = nullptr;
        std::unique_ptr<FRemoteCallPayload> Payload;
    };
    FKnownFunction* FindFunction(uint32 Id);

    FNetObjectRegistry& Registry;
    FNetSession& Session;
    FReplicationServer& Server;
    FNetDropCounters& Drops;
    // Remote calls found in the registry so far, by wire id, each with a payload that incoming calls are
    // read into (every read writes every argument).
    std::unordered_map<uint32, FKnownFunction> KnownFunctions;
    // Reused by the remote calls sent: each call's item is written once for every connection it goes to.
    TArray<uint8> CallBuffer;
};
