#pragma once
// Remote calls: functions of a replicated actor that run on another machine.
//
// Declaring one takes a line in the class and a line in its source:
//
//   class AShip : public APawn
//   {
//       ...
//       KAZ_REMOTE_CALL(RPC_NotifyMovement)
//       virtual void RPC_NotifyMovement_Implementation(const FVector& position, const FRotator& rotation,
//                                                      float time);
//       bool RPC_NotifyMovement_Validate(const FVector& position, const FRotator& rotation, float time);
//   };
//
//   KAZ_IMPLEMENT_REMOTE_CALL_VALIDATED(AShip, RPC_NotifyMovement, Server, Unreliable,
//                                       "position", "rotation", "time")
//
// Calling RPC_NotifyMovement(...) issues the call through the one dispatch point (DispatchRemoteCall below),
// which runs the _Implementation here, sends it, or both, by kind:
//   Server     on the server it runs at once (after its validation step); on a client it is sent to the
//              server, and only for an actor this client owns; the server runs it only when the sending
//              connection owns the actor, and only when the validation step accepts it.
//   Client     runs at once when the actor's owner is on this machine (the listen host's own player, or
//              no remote owner); otherwise it is sent to the owning connection.
//   Multicast  on the server it runs at once, then goes to every client that has the actor; issued on a
//              client it runs there only.
// Reliable calls arrive once, in issue order, in one stream with the actor's creation, property changes
// and destruction; unreliable calls travel apart and may be lost.
//
// Arguments are serialized by their types (NetSerialization.h) and recorded by their declared names.
//
// A call that comes every frame from every machine (a ship's movement) may have a receiver besides its
// body (KAZ_IMPLEMENT_REMOTE_CALL_RECEIVED): a function that reads the arguments straight off the wire into
// what the body keeps and does what the body does, with no payload in between. A client uses it for calls
// the server sends while it records no remote calls (a record needs the arguments); everywhere else the
// body runs as usual. Being the body's twin, it is for a body that no subclass overrides.

#include "Core/Array.h"
#include "Core/Name.h"
#include "Net/NetSerialization.h"
#include "Object/ScriptArgs.h"

#include <cassert>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

class AActor;

enum class ERemoteCallKind : uint8
{
    Server,
    Client,
    Multicast,
};

enum class ERemoteCallReliability : uint8
{
    Reliable,
    Unreliable,
};

// One call's arguments, held by value while the call is issued, sent or run.
class FRemoteCallPayload
{
public:
    virtual ~FRemoteCallPayload() = default;
    virtual void Write(FNetWriter& Writer, const INetObjectMap* Map) const = 0;
    virtual bool Read(FNetReader& Reader, const INetObjectMap* Map) = 0;
    // The arguments under their declared names, for the record.
    virtual FScriptArgs ToScriptArgs(const TArray<FName>& Names) const = 0;
};

// The value a record keeps for an argument of type T.
inline FScriptValue ToScriptValue(bool Value)
{
    return FScriptValue(Value);
}
inline FScriptValue ToScriptValue(int32 Value)
{
    return FScriptValue(Value);
}
inline FScriptValue ToScriptValue(uint32 Value)
{
    return FScriptValue(static_cast<int32>(Value));
}
inline FScriptValue ToScriptValue(uint8 Value)
{
    return FScriptValue(static_cast<int32>(Value));
}
inline FScriptValue ToScriptValue(float Value)
{
    return FScriptValue(Value);
}
inline FScriptValue ToScriptValue(const FString& Value)
{
    return FScriptValue(Value);
}
inline FScriptValue ToScriptValue(const FName& Value)
{
    return FScriptValue(Value);
}
inline FScriptValue ToScriptValue(const FVector& Value)
{
    return FScriptValue(Value);
}
inline FScriptValue ToScriptValue(const FRotator& Value)
{
    return FScriptValue(Value);
}
inline FScriptValue ToScriptValue(const FTransform& Value)
{
    return FScriptValue(Value);
}
inline FScriptValue ToScriptValue(const UObject* Value)
{
    return FScriptValue(Value);
}
template <typename T> FScriptValue ToScriptValue(const TWeakObjectPtr<T>& Value)
{
    return FScriptValue(static_cast<const UObject*>(Value.Get()));
}
template <typename T>
requires std::is_enum_v<T> FScriptValue ToScriptValue(T Value)
{
    return FScriptValue(static_cast<int32>(Value));
}

template <typename... TParams> class TRemoteCallPayload final : public FRemoteCallPayload
{
public:
    using FValues = std::tuple<std::decay_t<TParams>...>;

    TRemoteCallPayload() = default;
    template <typename... TArgs>
    explicit TRemoteCallPayload(std::in_place_t, TArgs&&... Args) : Values(std::forward<TArgs>(Args)...)
    {
    }

    void Write(FNetWriter& Writer, const INetObjectMap* Map) const override
    {
        std::apply([&](const auto&... Value) { (NetWriteValue(Writer, Value, Map), ...); }, Values);
    }
    bool Read(FNetReader& Reader, const INetObjectMap* Map) override
    {
        std::apply([&](auto&... Value) { (NetReadValue(Reader, Value, Map), ...); }, Values);
        return Reader.IsOk();
    }
    FScriptArgs ToScriptArgs(const TArray<FName>& Names) const override
    {
        FScriptArgs Args;
        int32 Index = 0;
        std::apply(
            [&](const auto&... Value)
            {
                ((Args.Add(Index < Names.Num() ? Names[Index] : FName(FString::Printf("Arg%i", Index)),
                           ToScriptValue(Value)),
                  ++Index),
                 ...);
            },
            Values);
        return Args;
    }

    FValues Values;
};

// Reads a call's arguments from Reader, which holds exactly them, and does what the call's body does with
// them, on Target (of the call's class). False, with nothing changed, when the bytes are not exactly the
// arguments.
using FRemoteCallReceiver = bool (*)(AActor& Target, FNetReader& Reader);

// A declared remote call: its class, name, kind, reliability and argument names, and how to build,
// check and run its payload.
class FRemoteFunction
{
public:
    FRemoteFunction(UClass* (*InGetClass)(), FName InName, ERemoteCallKind InKind,
                    ERemoteCallReliability InReliability, TArray<FName> InArgNames,
                    FRemoteCallReceiver InReceiver = nullptr);
    virtual ~FRemoteFunction() = default;

    UClass* GetOwnerClass() const { return GetClass(); }
    const FName& GetName() const { return Name; }
    ERemoteCallKind GetKind() const { return Kind; }
    bool IsReliable() const { return Reliability == ERemoteCallReliability::Reliable; }
    const TArray<FName>& GetArgNames() const { return ArgNames; }
    // The call's id on the wire: a hash of "Class.Name", the same on every machine and build.
    uint32 GetId() const;
    // The body's twin that reads straight off the wire, or null.
    FRemoteCallReceiver GetReceiver() const { return Receiver; }

    // An empty payload of this call's argument types, to read an incoming call into.
    virtual std::unique_ptr<FRemoteCallPayload> MakePayload() const = 0;
    virtual bool HasValidation() const = 0;
    // The validation step (true when the call has none). Target must be of the call's class.
    virtual bool Validate(AActor& Target, const FRemoteCallPayload& Payload) const = 0;
    // Runs the body (the _Implementation). Target must be of the call's class.
    virtual void Invoke(AActor& Target, const FRemoteCallPayload& Payload) const = 0;

private:
    UClass* (*GetClass)();
    FName Name;
    ERemoteCallKind Kind;
    ERemoteCallReliability Reliability;
    TArray<FName> ArgNames;
    FRemoteCallReceiver Receiver;
    mutable uint32 Id = 0;
};

template <typename TClass, typename... TParams> class TRemoteFunction final : public FRemoteFunction
{
public:
    using FBody = void (TClass::*)(TParams...);
    using FValidation = bool (TClass::*)(TParams...);
    using FPayload = TRemoteCallPayload<TParams...>;

    TRemoteFunction(FName InName, ERemoteCallKind InKind, ERemoteCallReliability InReliability,
                    TArray<FName> InArgNames, FBody InBody, FValidation InValidation,
                    FRemoteCallReceiver InReceiver)
        : FRemoteFunction(&TClass::StaticClass, std::move(InName), InKind, InReliability,
                          std::move(InArgNames), InReceiver),
          Body(InBody), Validation(InValidation)
    {
    }

    std::unique_ptr<FRemoteCallPayload> MakePayload() const override { return std::make_unique<FPayload>(); }
    bool HasValidation() const override { return Validation != nullptr; }
    bool Validate(AActor& Target, const FRemoteCallPayload& Payload) const override
    {
        if (!Validation)
        {
            return true;
        }
        return std::apply([&](const auto&... Value)
                          { return (static_cast<TClass&>(Target).*Validation)(Value...); },
                          static_cast<const FPayload&>(Payload).Values);
    }
    void Invoke(AActor& Target, const FRemoteCallPayload& Payload) const override
    {
        std::apply([&](const auto&... Value) { (static_cast<TClass&>(Target).*Body)(Value...); },
                   static_cast<const FPayload&>(Payload).Values);
    }

private:
    FBody Body;
    FValidation Validation;
};

template <typename TClass, typename... TParams>
TRemoteFunction<TClass, TParams...>
MakeRemoteFunction(const char* Name, ERemoteCallKind Kind, ERemoteCallReliability Reliability,
                   void (TClass::*Body)(TParams...),
                   std::type_identity_t<bool (TClass::*)(TParams...)> Validation,
                   FRemoteCallReceiver Receiver, std::initializer_list<const char*> ArgNames)
{
    assert(ArgNames.size() == sizeof...(TParams) && "every argument of a remote call needs its name");
    TArray<FName> Names;
    for (const char* ArgName : ArgNames)
    {
        Names.Add(FName(ArgName));
    }
    return TRemoteFunction<TClass, TParams...>(FName(Name), Kind, Reliability, std::move(Names), Body,
                                               Validation, Receiver);
}

// Every declared remote call, by id; filled while the libraries load.
class FRemoteFunctionRegistry
{
public:
    static void Add(const FRemoteFunction& Function);
    // The call with this id, or null.
    static const FRemoteFunction* Find(uint32 Id);
};

struct FRemoteFunctionRegistrar
{
    explicit FRemoteFunctionRegistrar(const FRemoteFunction& Function)
    {
        FRemoteFunctionRegistry::Add(Function);
    }
};

// The dispatch point (RemoteCallDispatch.cpp): runs, sends or drops an issued call by its kind.
void DispatchRemoteCall(AActor& Target, const FRemoteFunction& Function, const FRemoteCallPayload& Payload);
// The dispatch point's last step: records the call on the current machine, then runs its body.
void RunRemoteCall(AActor& Target, const FRemoteFunction& Function, const FRemoteCallPayload& Payload,
                   bool bFromNetwork);

// What a KAZ_REMOTE_CALL issues: the arguments, converted to the body's parameter types, go to the
// dispatch point.
template <typename TClass, typename... TParams, typename... TArgs>
void IssueRemoteCall(TClass& Target, const FRemoteFunction& Function, void (TClass::*)(TParams...),
                     TArgs&&... Args)
{
    static_assert(sizeof...(TParams) == sizeof...(TArgs), "wrong number of arguments for this remote call");
    const TRemoteCallPayload<TParams...> Payload(std::in_place, std::forward<TArgs>(Args)...);
    DispatchRemoteCall(Target, Function, Payload);
}

// In the class: the issuing function Name(...) and the accessor of its declaration. The class also
// declares the body, virtual void Name_Implementation(...), and for a validated call
// bool Name_Validate(...) with the same parameters.
#define KAZ_REMOTE_CALL(Name)                                                                                \
public:                                                                                                      \
    template <typename... TArgs> void Name(TArgs&&... Args)                                                  \
    {                                                                                                        \
        using FThisClass = std::remove_cvref_t<decltype(*this)>;                                             \
        IssueRemoteCall(*this, Name##_Function(), &FThisClass::Name##_Implementation,                        \
                        std::forward<TArgs>(Args)...);                                                       \
    }                                                                                                        \
    static const FRemoteFunction& Name##_Function();

#define KAZ_IMPLEMENT_REMOTE_CALL_IMPL(Class, Name, Kind, Reliability, Validation, Receiver, ...)            \
    const FRemoteFunction& Class::Name##_Function()                                                          \
    {                                                                                                        \
        static const auto Function =                                                                         \
            MakeRemoteFunction<Class>(#Name, ERemoteCallKind::Kind, ERemoteCallReliability::Reliability,     \
                                      &Class::Name##_Implementation, Validation, Receiver, {__VA_ARGS__});   \
        return Function;                                                                                     \
    }                                                                                                        \
    static const FRemoteFunctionRegistrar KAZ_CONCAT(GRemoteFunctionRegistrar_,                              \
                                                     __COUNTER__){Class::Name##_Function()};

// In the source: the call's kind (Server, Client, Multicast), reliability (Reliable, Unreliable) and
// argument names in order.
#define KAZ_IMPLEMENT_REMOTE_CALL(Class, Name, Kind, Reliability, ...)                                       \
    KAZ_IMPLEMENT_REMOTE_CALL_IMPL(Class, Name, Kind, Reliability, nullptr,                                  \
                                   nullptr __VA_OPT__(, ) __VA_ARGS__)
// The same, with the validation step Name_Validate.
#define KAZ_IMPLEMENT_REMOTE_CALL_VALIDATED(Class, Name, Kind, Reliability, ...)                             \
    KAZ_IMPLEMENT_REMOTE_CALL_IMPL(Class, Name, Kind, Reliability, &Class::Name##_Validate,                  \
                                   nullptr __VA_OPT__(, ) __VA_ARGS__)
// The same as KAZ_IMPLEMENT_REMOTE_CALL, with a receiver (an FRemoteCallReceiver) reading straight off the
// wire.
#define KAZ_IMPLEMENT_REMOTE_CALL_RECEIVED(Class, Name, Kind, Reliability, Receiver, ...)                    \
    KAZ_IMPLEMENT_REMOTE_CALL_IMPL(Class, Name, Kind, Reliability, nullptr,                                  \
                                   Receiver __VA_OPT__(, ) __VA_ARGS__)
