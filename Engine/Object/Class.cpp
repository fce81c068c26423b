/*
 * Builds the runtime class objects and answers questions that follow the super-class chain.
 * Construction extends the parent's ancestor table and registers the class by name, which
 * FindByName relies on. Instances and the default object both come from the factory, so without
 * one both are null.
 */
#include "Object/Class.h"

#include <algorithm>
#include <iterator>

#include "Object/ClassRegistry.h"
#include "Object/Object.h"

UClass::UClass(const char* InName, UClass* InSuperClass, FFactory InFactory, uint32 InClassFlags)
    : Name(InName), SuperClass(InSuperClass), Factory(InFactory), ClassFlags(InClassFlags)
{
    // A super class is complete before its subclasses: their StaticClass asks for it first.
    if (SuperClass)
    {
        Depth = SuperClass->Depth + 1;
        std::copy(std::begin(SuperClass->Ancestors), std::end(SuperClass->Ancestors), std::begin(Ancestors));
    }
    // A class at depth 16 or more is not in its own table, which then holds only its 16 topmost
    // ancestors; IsChildOf walks the chain for it.
    if (Depth < MaxKeptAncestors)
    {
        Ancestors[Depth] = this;
    }
    FClassRegistry::Get().AddClass(this);
}

UClass::~UClass() = default;

FString UClass::GetNameWithoutPrefix() const
{
    if (Name.Len() > 1 && (Name[0] == u'A' || Name[0] == u'U'))
    {
        return Name.Mid(1);
    }
    return Name;
}

bool UClass::IsChildOfDeepClass(const UClass* Other) const
{
    for (const UClass* Class = this; Class; Class = Class->SuperClass)
    {
        if (Class == Other)
        {
            return true;
        }
    }
    return false;
}

UObject* UClass::CreateInstance() const
{
    return Factory ? Factory() : nullptr;
}

UObject* UClass::GetDefaultObject()
{
    if (!Factory)
    {
        return nullptr;
    }
    // The constructor run here must not ask for this class's default object, since it would
    // re-enter the same once_flag.
    std::call_once(DefaultObjectOnce,
                   [this]
                   {
                       DefaultObject.reset(Factory());
                       DefaultObject->MarkAsDefaultObject();
                       DefaultObject->SetFName(FName("Default__" + GetNameWithoutPrefix()));
                   });
    return DefaultObject.get();
}

void UClass::BindScriptEvent(FName Event, FScriptEventHandler Handler)
{
    // Binding an event again on the same class replaces its earlier handler.
    ScriptEventHandlers[Event] = std::move(Handler);
}

const UClass::FScriptEventHandler* UClass::FindScriptEventHandler(FName Event) const
{
    for (const UClass* Class = this; Class; Class = Class->SuperClass)
    {
        const auto Found = Class->ScriptEventHandlers.find(Event);
        if (Found != Class->ScriptEventHandlers.end())
        {
            // The nearest binding hides those of super classes, which are not called as well.
            return &Found->second;
        }
    }
    return nullptr;
}

UClass* UClass::FindByName(const FString& ClassName)
{
    return FClassRegistry::Get().FindClass(ClassName);
}
