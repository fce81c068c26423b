// The one dispatch point of remote calls: by the call's kind and this machine's side, the body runs here,
// the call is sent, or both.

#include "Core/Log.h"
#include "Core/MachineContext.h"
#include "Net/NetDriver.h"
#include "Net/RemoteCallLog.h"
#include "World/Actor.h"
#include "World/World.h"

void RunRemoteCall(AActor& Target, const FRemoteFunction& Function, const FRemoteCallPayload& Payload,
                   bool bFromNetwork)
{
    if (FRemoteCallLog::IsRecording())
    {
        const FMachineContext& Machine = FMachineContext::Current();
        FRemoteCallRecord Record;
        Record.Machine = Machine.GetName();
        Record.Frame = Machine.Frame;
        Record.WorldTimeSeconds = Machine.WorldTimeSeconds;
        Record.Object = &Target;
        Record.ObjectName = Target.GetName();
        Record.ClassName = Target.GetClass()->GetName();
        Record.Function = Function.GetName();
        Record.Kind = Function.GetKind();
        Record.bReliable = Function.IsReliable();
        Record.bFromNetwork = bFromNetwork;
        Record.Args = Payload.ToScriptArgs(Function.GetArgNames());
        FRemoteCallLog::Record(std::move(Record));
    }
    Function.Invoke(Target, Payload);
}

void DispatchRemoteCall(AActor& Target, const FRemoteFunction& Function, const FRemoteCallPayload& Payload)
{
    if (Target.IsActorBeingDestroyed())
    {
        return;
    }
    UWorld* World = Target.GetWorld();
    FNetDriver* Driver = World ? World->GetNetDriver() : nullptr;
    // Without a world or a network the machine is its own server. An actor a client made for itself
    // (ROLE_Authority there) has no copy elsewhere: its calls stay on that client too.
    const bool bServerSide = !World || World->IsServer();
    const bool bLocalActor = !bServerSide && Target.Role == ROLE_Authority;

    switch (Function.GetKind())
    {
    case ERemoteCallKind::Server:
        if (bServerSide || bLocalActor)
        {
            if (Function.Validate(Target, Payload))
            {
                RunRemoteCall(Target, Function, Payload, false);
            }
            else
            {
                KAZ_LOG("DispatchRemoteCall %s on %s refused by its validation step",
                        Function.GetName().ToString(), Target.GetName());
            }
        }
        else if (Driver && Target.Role == ROLE_AutonomousProxy)
        {
            Driver->SendRemoteCall(Target, Function, Payload);
        }
        else
        {
            KAZ_LOG("DispatchRemoteCall %s on %s dropped: this client does not own the actor",
                    Function.GetName().ToString(), Target.GetName());
        }
        break;
    case ERemoteCallKind::Client:
        if (bServerSide && Driver && Driver->GetOwningConnection(&Target))
        {
            Driver->SendRemoteCall(Target, Function, Payload);
        }
        else
        {
            RunRemoteCall(Target, Function, Payload, false);
        }
        break;
    case ERemoteCallKind::Multicast:
        // Sent before the body runs, so that calls the body issues in turn reach the clients after
        // this one, in the order the server runs them.
        if (bServerSide && Driver)
        {
            Driver->SendRemoteCall(Target, Function, Payload);
        }
        RunRemoteCall(Target, Function, Payload, false);
        break;
    }
}
