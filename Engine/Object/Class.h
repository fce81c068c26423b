#pragma once
// UClass: the runtime class object of every object class: its name, its parent, the factory that builds
// an instance, the lazily built default object, and the script-event handlers that content binds.
//
// Classes register themselves in a process-wide registry by name when their library loads (the network
// builds replicas by class name); content classes also register under their asset paths, which the module
// looks up once per process (see ClassFinder.h).

#include "Core/Array.h"
#include "Core/Name.h"
#include "Object/ScriptArgs.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

class UObject;

// Facts about a class that its C++ definition fixes.
enum EClassFlags : uint32
{
    CLASS_None = 0,
    // An actor class whose Tick is the engine's own, which does nothing: the world need not call it.
    CLASS_NoTickWork = 1u << 0,
};

class UClass
{
public:
    using FFactory = UObject* (*)();
    using FScriptEventHandler = std::function<void(UObject& Self, const FScriptArgs& Args)>;

    // Registers the class by name. A null factory makes an abstract class, of which nothing is built.
    UClass(const char* InName, UClass* InSuperClass, FFactory InFactory, uint32 InClassFlags = CLASS_None);
    UClass(const UClass&) = delete;
    UClass& operator=(const UClass&) = delete;
    ~UClass();

    // The C++ name of the class ("ABaseProjectile").
    const FString& GetName() const { return Name; }
    // The name without its engine prefix letter ("BaseProjectile"), as configuration sections use it.
    FString GetNameWithoutPrefix() const;
    UClass* GetSuperClass() const { return SuperClass; }
    // One comparison: a class keeps the chain of its ancestors, so Other is an ancestor exactly when it
    // stands at its own depth in that chain (casts ask this several million times a match).
    bool IsChildOf(const UClass* Other) const
    {
        if (!Other || Other->Depth > Depth)
        {
            return false;
        }
        return Other->Depth < MaxKeptAncestors ? Ancestors[Other->Depth] == Other : IsChildOfDeepClass(Other);
    }
    template <typename T> bool IsChildOf() const { return IsChildOf(T::StaticClass()); }
    bool IsAbstract() const { return Factory == nullptr; }
    bool HasAnyClassFlags(uint32 Flags) const { return (ClassFlags & Flags) != 0; }

    // A new instance, owned by the caller; null for an abstract class.
    UObject* CreateInstance() const;

    // The default object, built on first use by running the class's constructor; null when abstract.
    // Machines stepped side by side may ask for it at once: it is built exactly once.
    UObject* GetDefaultObject();
    template <typename T> T* GetDefaultObject();

    // Script-event handlers. The most derived class's binding for a name wins.
    void BindScriptEvent(FName Event, FScriptEventHandler Handler);
    template <typename T, typename F> void BindScriptEvent(FName Event, F&& Handler)
    {
        BindScriptEvent(Event, [Handler = std::forward<F>(Handler)](UObject& Self, const FScriptArgs& Args)
                        { Handler(static_cast<T&>(Self), Args); });
    }
    const FScriptEventHandler* FindScriptEventHandler(FName Event) const;

    // The class registered under this name, or null.
    static UClass* FindByName(const FString& ClassName);

private:
    static constexpr int32 MaxKeptAncestors = 16;
    bool IsChildOfDeepClass(const UClass* Other) const;

    FString Name;
    UClass* SuperClass = nullptr;
    // Steps from the root class (0 for a class without a super class), and the classes on the way from
    // the root down to this one, this one included, as far as MaxKeptAncestors.
    int32 Depth = 0;
    const UClass* Ancestors[MaxKeptAncestors] = {};
    FFactory Factory = nullptr;
    uint32 ClassFlags = CLASS_None;
    std::once_flag DefaultObjectOnce;
    std::unique_ptr<UObject> DefaultObject;
    std::map<FName, FScriptEventHandler> ScriptEventHandlers;
};

// Registers a class under an asset path when its library loads; made by KAZ_REGISTER_ASSET_PATH.
// Defined with the asset path lookup (ClassFinder.cpp).
struct FAssetPathRegistrar
{
    FAssetPathRegistrar(UClass* Class, const char* AssetPath);
};

// Forces a class to register when its library loads; made by KAZ_IMPLEMENT_CLASS.
struct FClassRegistrar
{
    explicit FClassRegistrar(UClass* Class) { (void)Class; }
};
