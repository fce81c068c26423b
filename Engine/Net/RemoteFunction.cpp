#include "Net/RemoteFunction.h"

#include "Object/Class.h"

#include <map>
#include <mutex>

namespace
{
// The registry is process-wide, like the class registry: declarations are the same on every machine.
struct FRegistry
{
    std::mutex Mutex;
    std::map<uint32, const FRemoteFunction*> Functions;
};

FRegistry& GetRegistry()
{
    static FRegistry Registry;
    return Registry;
}

// FNV-1a, 32 bits, over the UTF-16 code units of the text.
uint32 HashText(const FString& Text)
{
    uint32 Hash = 2166136261u;
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        const uint32 Unit = static_cast<uint16>(Text[Index]);
        for (const uint32 Byte : {Unit & 0xFFu, Unit >> 8})
        {
            Hash ^= Byte;
            Hash *= 16777619u;
        }
    }
    return Hash;
}
} // namespace

FRemoteFunction::FRemoteFunction(UClass* (*InGetClass)(), FName InName, ERemoteCallKind InKind,
                                 ERemoteCallReliability InReliability, TArray<FName> InArgNames,
                                 FRemoteCallReceiver InReceiver)
    : GetClass(InGetClass), Name(std::move(InName)), Kind(InKind), Reliability(InReliability),
      ArgNames(std::move(InArgNames)), Receiver(InReceiver)
{
}

uint32 FRemoteFunction::GetId() const
{
    if (Id == 0)
    {
        // 0 is never an id, so it can mark "not computed yet".
        Id = std::max(HashText(GetClass()->GetName() + "." + Name.ToString()), 1u);
    }
    return Id;
}

void FRemoteFunctionRegistry::Add(const FRemoteFunction& Function)
{
    FRegistry& Registry = GetRegistry();
    std::lock_guard Lock(Registry.Mutex);
    const auto [Found, bAdded] = Registry.Functions.emplace(Function.GetId(), &Function);
    // Two declarations under one id would make calls ambiguous on the wire.
    assert((bAdded || Found->second == &Function) && "two remote calls share a wire id");
    (void)Found;
    (void)bAdded;
}

const FRemoteFunction* FRemoteFunctionRegistry::Find(uint32 Id)
{
    FRegistry& Registry = GetRegistry();
    std::lock_guard Lock(Registry.Mutex);
    const auto Found = Registry.Functions.find(Id);
    return Found != Registry.Functions.end() ? Found->second : nullptr;
}
