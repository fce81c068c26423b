#pragma once
// AActor: a thing placed in a world. Its world owns it; it has components (built in its constructor
// with CreateDefaultSubobject), a root component that gives it its place, network roles and flags that
// the network layer reads, an owner, and the begin-play / tick / destruction life of the engine.
//
// Every move here is a teleport: nothing sweeps, whatever the caller asks.

#include "Core/Transform.h"
#include "Object/Object.h"
#include "World/ActorComponent.h"
#include "World/EngineTypes.h"
#include "World/SceneComponent.h"

#include <concepts>
#include <memory>
#include <vector>

class FTimerManager;
class USceneComponent;
// Declared by the network layer, which reads and writes the properties listed.
struct FLifetimeProperty;

class AActor : public UObject
{
    KAZ_DECLARE_CLASS(AActor, UObject)

public:
    AActor();
    ~AActor() override;

    UWorld* GetWorld() const override { return World; }

    // Network roles and flags; the network layer reads and sets them.
    ENetRole Role = ROLE_Authority;
    ENetRole RemoteRole = ROLE_None;
    bool bReplicates = false;
    bool bReplicateMovement = false;
    bool bNetUseOwnerRelevancy = false;
    bool HasAuthority() const { return Role == ROLE_Authority; }
    void SetReplicates(bool bInReplicates);
    // Replicated only to the connection that owns it (a player controller).
    bool bOnlyRelevantToOwner = false;
    // Placed by the map: the server's and the clients' copies are matched by name. Set by the network
    // layer when it binds the world.
    bool bNetStartup = false;
    // The replicated properties of the class: the base class's first (call Super), then its own, in
    // order, each with DOREPLIFETIME.
    virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const;
    // Server: called right before the network layer reads the actor's replicated properties, so that
    // the actor can bring them up to date. Dormant actors are read (and this called) only when they go
    // dormant, are flushed, or a connection gains them.
    virtual void PreReplication() {}
    // Client: called after replicated properties of this actor arrived and were applied.
    virtual void PostNetReceive() {}
    // Dormancy (see ENetDormancy). Setting it or flushing it takes effect at the next replication pass.
    ENetDormancy NetDormancy = DORM_Awake;
    void SetNetDormancy(ENetDormancy NewDormancy);
    void FlushNetDormancy();

    // A spawn with the default options refuses a spot where this actor's root shape would overlap
    // blocking geometry when the class's default object sets this.
    bool bCollideWhenPlacing = false;

    // Hidden actors are not drawn; nothing else changes.
    bool bHidden = false;
    void SetActorHiddenInGame(bool bNewHidden) { bHidden = bNewHidden; }

    FActorTickFunction PrimaryActorTick;
    void SetActorTickEnabled(bool bEnabled);
    bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }

    // Owner (held weakly: a destroyed owner reads as none).
    void SetOwner(AActor* NewOwner);
    AActor* GetOwner() const;

    // Components.
    USceneComponent* RootComponent = nullptr;
    USceneComponent* GetRootComponent() const { return RootComponent; }
    const std::vector<std::unique_ptr<UActorComponent>>& GetOwnedComponents() const
    {
        return OwnedComponents;
    }
    template <typename T> void GetComponents(TArray<T*>& OutComponents) const
    {
        OutComponents.Reset();
        for (const std::unique_ptr<UActorComponent>& Component : OwnedComponents)
        {
            if (T* Typed = Cast<T>(Component.get()))
            {
                OutComponents.Add(Typed);
            }
        }
    }
    template <typename T> T* FindComponentByClass() const
    {
        for (const std::unique_ptr<UActorComponent>& Component : OwnedComponents)
        {
            if (T* Typed = Cast<T>(Component.get()))
            {
                return Typed;
            }
        }
        return nullptr;
    }

    // Place, through the root component. Without one: the origin, no rotation, unit scale, and the
    // setters do nothing (answering false).
    // Inline: game code asks for places millions of times a match.
    FVector GetActorLocation() const
    {
        return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
    }
    FRotator GetActorRotation() const;
    FQuat GetActorQuat() const { return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity; }
    FVector GetActorScale3D() const;
    FVector GetActorForwardVector() const;
    bool SetActorLocation(const FVector& NewLocation, bool bSweep = false);
    bool SetActorRotation(const FRotator& NewRotation);
    bool SetActorRotation(const FQuat& NewRotation);
    bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation,
                                     bool bSweep = false);
    bool SetActorLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation,
                                     bool bSweep = false);
    void SetActorScale3D(const FVector& NewScale);

    // Life. BeginPlay runs once, when the world begins play or, for later spawns, at spawn. Tick runs
    // every frame while the tick is on. Destroy takes the actor out of play at once: weak references
    // read empty from then on; the memory goes at the end of the frame.
    virtual void BeginPlay();
    virtual void Tick(float DeltaSeconds);
    virtual void Destroyed() {}
    bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
    bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
    // From the start of its destruction on (also while Destroyed runs).
    bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed || IsPendingKill(); }

    FTimerManager& GetWorldTimerManager() const;

    // Called by the world. PostActorCreated runs once the actor is in the world with its components
    // registered, before the spawn is announced and before begin-play.
    virtual void PostActorCreated() {}
    void DispatchBeginPlay();
    void SetWorld(UWorld* InWorld) { World = InWorld; }
    // The actor's place in its world's spawn order (increasing, never reused).
    uint64 GetSpawnSerial() const { return SpawnSerial; }
    void SetSpawnSerial(uint64 Serial) { SpawnSerial = Serial; }
    void MarkBeingDestroyed() { bActorIsBeingDestroyed = true; }
    void RegisterAllComponents();
    void UnregisterAllComponents();

protected:
    // Builds a component owned by this actor; call it from the constructor.
    template <typename T> T* CreateDefaultSubobject(FName Name)
    {
        T* Component = new T();
        Component->SetFName(std::move(Name));
        Component->SetOuter(this);
        OwnedComponents.emplace_back(Component);
        return Component;
    }

private:
    UWorld* World = nullptr;
    TWeakObjectPtr<AActor> Owner;
    bool bActorHasBegunPlay = false;
    bool bActorIsBeingDestroyed = false;
    uint64 SpawnSerial = 0;
    std::vector<std::unique_ptr<UActorComponent>> OwnedComponents;
};

// An actor class that leaves Tick as the engine's own has no per-frame work: its tick flag still switches
// and reads back, but the world never calls it.
template <typename T>
requires std::derived_from<T, AActor>
struct TNativeClassFlags<T>
{
    static constexpr uint32 Value =
        std::is_same_v<decltype(&T::Tick), void (AActor::*)(float)> ? CLASS_NoTickWork : CLASS_None;
};
