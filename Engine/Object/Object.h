#pragma once
// UObject: the base of every engine object. It knows its class and name, the object it belongs to
// (its outer: a component's actor), its world, whether it is being destroyed, and the one dispatch point
// of script events.

#include "Object/Class.h"
#include "Object/ObjectMacros.h"
#include "Object/ScriptArgs.h"
#include "Object/WeakObjectPtr.h"

class UWorld;

class UObject
{
public:
    UObject();
    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;
    virtual ~UObject();

    static UClass* StaticClass();
    virtual UClass* GetClass() const { return StaticClass(); }

    FString GetName() const { return Name.ToString(); }
    FName GetFName() const { return Name; }
    void SetFName(FName InName) { Name = std::move(InName); }

    UObject* GetOuter() const { return Outer; }
    void SetOuter(UObject* InOuter) { Outer = InOuter; }
    // The world the object lives in: its outer's, unless a subclass knows better. Null for a default
    // object or a free object.
    virtual UWorld* GetWorld() const;

    bool IsA(const UClass* Class) const;
    template <typename T> bool IsA() const { return IsA(T::StaticClass()); }

    // The class's default object (built by UClass::GetDefaultObject).
    bool IsDefaultObject() const { return bIsDefaultObject; }
    void MarkAsDefaultObject() { bIsDefaultObject = true; }

    // An object being destroyed: weak references to it read empty from this moment on.
    bool IsPendingKill() const { return bPendingKill; }
    void MarkPendingKill();

    // Raises a script event on this object: records it in the current machine's record, tells the
    // machine's observer, then runs the handler that the object's class chain bound to the name (content
    // binds them on its UClass). An event that nothing bound does nothing more.
    void ProcessScriptEvent(FName Event, const FScriptArgs& Args = FScriptArgs());

    const std::shared_ptr<FWeakObjectBlock>& GetWeakBlock() const { return WeakBlock; }

private:
    FName Name;
    UObject* Outer = nullptr;
    bool bPendingKill = false;
    bool bIsDefaultObject = false;
    std::shared_ptr<FWeakObjectBlock> WeakBlock;
};

// Usable: not null and not being destroyed.
inline bool IsValid(const UObject* Object)
{
    return Object && !Object->IsPendingKill();
}

template <typename T> T* UClass::GetDefaultObject()
{
    UObject* Default = GetDefaultObject();
    return Default && Default->IsA<T>() ? static_cast<T*>(Default) : nullptr;
}

// The object as a T when it is one (or derives from it), else null.
template <typename T> T* Cast(UObject* Object)
{
    return Object && Object->IsA<T>() ? static_cast<T*>(Object) : nullptr;
}
template <typename T> const T* Cast(const UObject* Object)
{
    return Object && Object->IsA<T>() ? static_cast<const T*>(Object) : nullptr;
}
template <typename T, typename U> T* Cast(const TWeakObjectPtr<U>& Object)
{
    return Cast<T>(static_cast<UObject*>(Object.Get()));
}
