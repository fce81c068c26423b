#pragma once
// FScriptArgs: the arguments of a script event (and, later, of a remote call), an ordered list of
// (declared name, value). The values are the types that cross between native code and the game's
// scripts: bool, int32, float, FString, FName, FVector, FRotator, FTransform and object references (held
// weakly, so a record never keeps an object alive and reads empty once it is destroyed).

#include "Core/Array.h"
#include "Core/Name.h"
#include "Core/Rotator.h"
#include "Core/Transform.h"
#include "Object/WeakObjectPtr.h"

#include <initializer_list>
#include <variant>

class FScriptValue
{
public:
    using FStorage = std::variant<bool, int32, float, FString, FName, FVector, FRotator,
                                  TWeakObjectPtr<UObject>, FTransform>;

    FScriptValue() : Storage(false) {}
    FScriptValue(bool Value) : Storage(Value) {}
    FScriptValue(int32 Value) : Storage(Value) {}
    FScriptValue(float Value) : Storage(Value) {}
    FScriptValue(const FString& Value) : Storage(Value) {}
    FScriptValue(const char* Value) : Storage(FString(Value)) {}
    FScriptValue(const FName& Value) : Storage(Value) {}
    FScriptValue(const FVector& Value) : Storage(Value) {}
    FScriptValue(const FRotator& Value) : Storage(Value) {}
    FScriptValue(const FTransform& Value) : Storage(Value) {}
    FScriptValue(const UObject* Value) : Storage(TWeakObjectPtr<UObject>(const_cast<UObject*>(Value))) {}
    FScriptValue(const TWeakObjectPtr<UObject>& Value) : Storage(Value) {}

    // The value when it holds a T, else null. An object reference is read as TWeakObjectPtr<UObject>.
    template <typename T> const T* GetIf() const { return std::get_if<T>(&Storage); }
    UObject* GetObject() const;

    const FStorage& GetStorage() const { return Storage; }
    // The value as a trace shows it: true/false, 12, 0.250000, "text", Name, X=.. Y=.. Z=.., an object's
    // name or None.
    FString ToString() const;

private:
    FStorage Storage;
};

struct FScriptArg
{
    FName Name;
    FScriptValue Value;
};

class FScriptArgs
{
public:
    FScriptArgs() = default;
    FScriptArgs(std::initializer_list<FScriptArg> InItems) : Items(InItems) {}

    FScriptArgs& Add(FName Name, FScriptValue Value)
    {
        Items.Add({std::move(Name), std::move(Value)});
        return *this;
    }

    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

    // The value declared under Name, or null.
    const FScriptValue* Find(FName Name) const;
    // The value under Name when it holds a T, else Default.
    template <typename T> T Get(FName Name, T Default = T()) const
    {
        const FScriptValue* Value = Find(Name);
        const T* Typed = Value ? Value->GetIf<T>() : nullptr;
        return Typed ? *Typed : Default;
    }
    UObject* GetObject(FName Name) const
    {
        const FScriptValue* Value = Find(Name);
        return Value ? Value->GetObject() : nullptr;
    }

    // "Name=Value, Name=Value" in declaration order.
    FString ToString() const;

private:
    TArray<FScriptArg> Items;
};
