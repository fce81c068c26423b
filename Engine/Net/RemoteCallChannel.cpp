#include "Net/RemoteCallChannel.h"

#include "Core/Log.h"
#include "Net/NetMessages.h"
#include "Net/NetRelevance.h"
#include "Net/RemoteCallLog.h"
#include "Net/ReplicationServer.h"
#include "World/Actor.h"

void FRemoteCallChannel::Send(AActor& Target, const FRemoteFunction& Function,
                              const FRemoteCallPayload& Payload)
{
    const FNetObjectId Id = Registry.GetNetId(&Target);
    if (Id.IsNone())
    {
        KAZ_LOG("FNetDriver::SendRemoteCall %s on %s not sent: the actor is not replicated",
                Function.GetName().ToString(), Target.GetName());
        return;
    }
    const bool bServer = Session.IsServer();
    const EMessageChannel Channel =
        Function.IsReliable() ? EMessageChannel::Reliable : EMessageChannel::Unreliable;
    // The item is written once, with the buffer of the calls before (taken, so that a call issued while
    // this one is sent writes into its own): references travel as ids, the same for every connection.
    FNetWriter Call(std::move(CallBuffer));
    NetMessages::WriteCallHeader(Call, Id, Function.GetId());
    Payload.Write(Call, &Registry);

    // A call for an actor the connection does not have yet creates it there first, so it never reaches a
    // client before its actor.
    const auto SendTo = [&](FNetConnection& Connection)
    {
        if (bServer)
        {
            if (!Connection.IsJoined() || !NetRelevance::IsRelevant(Target, Connection.GetPlayerController()))
            {
                return;
            }
            FNetActor* Entry = Registry.FindEntry(Id.Value);
            if (!Entry)
            {
                return;
            }
            if (!Connection.GetReplication().GetShadow(Id.Value).bOpen)
            {
                Server.OpenActor(Connection, *Entry, true);
            }
        }
        Session.Send(Connection, Channel, ENetItem::Call, Call.GetView());
    };
    const std::vector<std::unique_ptr<FNetConnection>>& Connections = Session.GetConnections();
    if (!bServer)
    {
        if (!Connections.empty() && Connections.front()->IsJoined())
        {
            SendTo(*Connections.front());
        }
    }
    else if (Function.GetKind() == ERemoteCallKind::Client)
    {
        if (FNetConnection* Owner = Server.GetOwningConnection(Target))
        {
            SendTo(*Owner);
        }
    }
    else
    {
        for (const std::unique_ptr<FNetConnection>& Connection : Connections)
        {
            SendTo(*Connection);
        }
    }
    CallBuffer = Call.TakeBytes();
}

FRemoteCallChannel::FKnownFunction* FRemoteCallChannel::FindFunction(uint32 Id)
{
    // The registry is shared by every machine behind a lock; declarations live as long as the process, so
    // what was found once is kept here. An unknown id is asked again, and dropped again.
    const auto Known = KnownFunctions.find(Id);
    if (Known != KnownFunctions.end())
    {
        return &Known->second;
    }
    const FRemoteFunction* Function = FRemoteFunctionRegistry::Find(Id);
    if (!Function)
    {
        return nullptr;
    }
    FKnownFunction& Added = KnownFunctions[Id];
    Added.Function = Function;
    Added.Payload = Function->MakePayload();
    return &Added;
}

void FRemoteCallChannel::Handle(FNetConnection& Connection, FNetReader& Item)
{
    const FString& From = Connection.GetRemoteAddress();
    FNetObjectId Id;
    uint32 FunctionId = 0;
    if (!NetMessages::ReadCallHeader(Item, Id, FunctionId))
    {
        return Drops.Note(ENetDrop::MalformedMessage, From);
    }
    FKnownFunction* Known = FindFunction(FunctionId);
    if (!Known)
    {
        return Drops.Note(ENetDrop::UnknownFunction, From);
    }
    const bool bServer = Session.IsServer();
    const FRemoteFunction* Function = Known->Function;
    const bool bToServer = Function->GetKind() == ERemoteCallKind::Server;
    if (bToServer != bServer)
    {
        return Drops.Note(ENetDrop::WrongDirection, From);
    }
    AActor* Actor = Registry.FindActor(Id);
    if (!Actor || Actor->IsActorBeingDestroyed())
    {
        return Drops.Note(ENetDrop::UnknownActor, From);
    }
    if (!Actor->IsA(Function->GetOwnerClass()))
    {
        return Drops.Note(ENetDrop::UnknownFunction, From);
    }
    // A call with a receiver goes from the wire straight into the actor where nothing is recorded.
    if (!bServer && Function->GetReceiver() && !FRemoteCallLog::IsRecording())
    {
        if (!Function->GetReceiver()(*Actor, Item))
        {
            Drops.Note(ENetDrop::MalformedMessage, From);
        }
        return;
    }
    FRemoteCallPayload* Payload = Known->Payload.get();
    Payload->Read(Item, &Registry);
    if (!Item.CheckAtEnd())
    {
        return Drops.Note(ENetDrop::MalformedMessage, From);
    }
    if (bServer)
    {
        if (!NetRelevance::IsOwnedBy(*Actor, Connection.GetPlayerController()))
        {
            KAZ_LOG("FNetDriver::HandleCall %s on %s from %s dropped: that connection does not own the actor",
                    Function->GetName().ToString(), Actor->GetName(), From);
            Drops.Add(ENetDrop::NotOwner);
            return;
        }
        if (!Function->Validate(*Actor, *Payload))
        {
            return Drops.Note(ENetDrop::ValidationFailed, From);
        }
    }
    RunRemoteCall(*Actor, *Function, *Payload, true);
}
