/*
 * Implements object identity, lifetime and script event dispatch. Weak references share the
 * object's block, which is cleared either by MarkPendingKill or by the destructor, whichever comes
 * first.
 */
#include "Object/Object.h"

#include "Core/MachineContext.h"
#include "Object/ScriptEventLog.h"

const std::shared_ptr<FWeakObjectBlock>& GetWeakObjectBlock(const UObject* Object)
{
    // The function returns a reference, so a null object needs an empty pointer that outlives the
    // call.
    static const std::shared_ptr<FWeakObjectBlock> NoBlock;
    return Object ? Object->GetWeakBlock() : NoBlock;
}

UClass* UObject::StaticClass()
{
    // Written out by hand because the implementing macro needs a Super, and the root class has
    // none.
    static UClass Class("UObject", nullptr, []() -> UObject* { return new UObject(); });
    return &Class;
}
static const FClassRegistrar GClassRegistrar_UObject{UObject::StaticClass()};

UObject::UObject() : WeakBlock(std::make_shared<FWeakObjectBlock>(this)) {}

UObject::~UObject()
{
    WeakBlock->Object = nullptr;
}

UWorld* UObject::GetWorld() const
{
    return Outer ? Outer->GetWorld() : nullptr;
}

bool UObject::IsA(const UClass* Class) const
{
    return GetClass()->IsChildOf(Class);
}

void UObject::MarkPendingKill()
{
    bPendingKill = true;
    WeakBlock->Object = nullptr;
}

void UObject::ProcessScriptEvent(FName Event, const FScriptArgs& Args)
{
    if (FScriptEventLog::IsRecording())
    {
        // Recorded before the handler runs, so events the handler raises in turn are recorded
        // after this one. The names are copied as text, which stays readable once the weak Object
        // reads empty.
        const FMachineContext& Machine = FMachineContext::Current();
        FScriptEventRecord Record;
        Record.Machine = Machine.GetName();
        Record.Frame = Machine.Frame;
        Record.WorldTimeSeconds = Machine.WorldTimeSeconds;
        Record.Object = this;
        Record.ObjectName = GetName();
        Record.ClassName = GetClass()->GetName();
        Record.Event = Event;
        Record.Args = Args;
        FScriptEventLog::Record(std::move(Record));
    }

    if (const UClass::FScriptEventHandler* Handler = GetClass()->FindScriptEventHandler(Event))
    {
        (*Handler)(*this, Args);
    }
}
