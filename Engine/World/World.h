#pragma once
// UWorld: one machine's world. It owns its actors (kept in spawn order), its collision scene, its
// timers and its clock, and answers the game's queries: actors, pawns and controllers in its order,
// line traces, placement tests.
//
// A frame, as the runtime drives it: AdvanceTime, then TickActors (actors whose tick is on, in spawn
// order, then the begin-overlap events of the frame), then RunTimers, and at the very end
// FlushDestroyedActors, which frees the actors destroyed during the frame. Tick does the first three.

#include "Core/Array.h"
#include "Object/Object.h"
#include "World/Actor.h"
#include "World/ActorSpawnParameters.h"
#include "World/Collision/CollisionOverlapPair.h"
#include "World/Collision/CollisionScene.h"
#include "World/CollisionQueryParams.h"
#include "World/EngineTypes.h"
#include "World/HitResult.h"
#include "World/TimerManager.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class AController;
class AGameMode;
class AGameState;
class APawn;
class APlayerController;
class FNetDriver;

// Walks a world's list of weak entries (pawns, controllers) in order; an entry may be stale.
template <typename T> class TConstWeakListIterator
{
public:
    explicit TConstWeakListIterator(const TArray<TWeakObjectPtr<T>>& InList) : List(&InList) {}
    explicit operator bool() const { return Index < List->Num(); }
    TConstWeakListIterator& operator++()
    {
        ++Index;
        return *this;
    }
    const TWeakObjectPtr<T>& operator*() const { return (*List)[Index]; }
    const TWeakObjectPtr<T>* operator->() const { return &(*List)[Index]; }

private:
    const TArray<TWeakObjectPtr<T>>* List;
    int32 Index = 0;
};

using FConstPawnIterator = TConstWeakListIterator<APawn>;
using FConstControllerIterator = TConstWeakListIterator<AController>;

class UWorld : public UObject
{
    KAZ_DECLARE_CLASS(UWorld, UObject)

public:
    UWorld();
    ~UWorld() override;

    UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

    ENetMode GetNetMode() const { return NetMode; }
    void SetNetMode(ENetMode Mode) { NetMode = Mode; }
    // True for every net mode but client.
    bool IsServer() const { return NetMode != NM_Client; }

    // Time, in seconds since the world began: game time, real time (both advance by the frame's
    // duration here) and the last frame's duration.
    float GetTimeSeconds() const { return static_cast<float>(TimeSeconds); }
    float GetRealTimeSeconds() const { return static_cast<float>(RealTimeSeconds); }
    float GetDeltaSeconds() const { return DeltaSeconds; }
    double GetTimeSecondsPrecise() const { return TimeSeconds; }

    // Play: every actor spawned so far begins play; later spawns begin at spawn.
    void BeginPlay();
    bool HasBegunPlay() const { return bBegunPlay; }

    // The frame.
    void AdvanceTime(float InDeltaSeconds);
    void TickActors();
    void UpdateOverlaps();
    void RunTimers();
    void Tick(float InDeltaSeconds);
    void FlushDestroyedActors();

    // Spawning. Fails (null) for an empty, abstract or non-actor class, and, unless
    // bNoCollisionFail, when the class's default object asks for a placement test (bCollideWhenPlacing)
    // and its root shape would overlap blocking geometry at the spot. A null location or rotation keeps
    // the root component's own.
    AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
                       const FActorSpawnParameters& Parameters = FActorSpawnParameters());
    template <typename T>
    T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
                  const FActorSpawnParameters& Parameters = FActorSpawnParameters())
    {
        return CastSpawned<T>(SpawnActor(Class, &Location, &Rotation, Parameters));
    }
    template <typename T>
    T* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
                  const FActorSpawnParameters& Parameters = FActorSpawnParameters())
    {
        return CastSpawned<T>(SpawnActor(Class, Location, Rotation, Parameters));
    }
    template <typename T> T* SpawnActor(const FActorSpawnParameters& Parameters = FActorSpawnParameters())
    {
        return CastSpawned<T>(SpawnActor(T::StaticClass(), nullptr, nullptr, Parameters));
    }

    // Puts the actor in the list of actors that tick, or takes it out, after a change of what decides
    // it: begun play, not destroyed, tick on. Called by the actor.
    void RefreshActorTick(AActor& Actor);
    // How many actors tick in the next pass.
    int32 GetNumTickingActors() const { return static_cast<int32>(TickingActors.size()); }

    // Takes the actor out of play at once (see AActor::Destroy). True when it is (or already was) gone.
    bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

    // Actors in spawn order, destroyed ones included until the frame ends (see TActorIterator).
    const std::vector<std::unique_ptr<AActor>>& GetActorList() const { return Actors; }
    int32 GetNumActors() const;
    // The actors of one exact class, in spawn order (destroyed ones included until the frame ends).
    using FActorClassList = std::vector<AActor*>;
    // The lists of Base and of every class derived from it that has had an actor in this world, so that
    // looking for the actors of a few classes reads none of the others. A list, once made, stays at its
    // address for the world's life; the version grows whenever a class gets its first actor.
    const std::vector<const FActorClassList*>& GetActorClassLists(const UClass* Base) const;
    uint64 GetActorClassesVersion() const { return ActorClassesVersion; }

    // Pawns and controllers in the order they were spawned; an entry reads empty (stale) once its actor
    // is destroyed, until the frame ends.
    FConstPawnIterator GetPawnIterator() const { return FConstPawnIterator(Pawns); }
    const TArray<TWeakObjectPtr<APawn>>& GetPawnList() const { return Pawns; }
    FConstControllerIterator GetControllerIterator() const { return FConstControllerIterator(Controllers); }
    const TArray<TWeakObjectPtr<AController>>& GetControllerList() const { return Controllers; }
    // Taken as weak references, made by the caller, which knows the pawn and controller classes.
    void AddPawn(TWeakObjectPtr<APawn> Pawn) { Pawns.Add(std::move(Pawn)); }
    void AddController(TWeakObjectPtr<AController> Controller) { Controllers.Add(std::move(Controller)); }

    // Queries. Traces meet the query-enabled bodies of the object types, skipping ignored actors.
    bool LineTraceSingleByObjectType(
        FHitResult& OutHit, const FVector& Start, const FVector& End,
        const FCollisionObjectQueryParams& ObjectQueryParams,
        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
    bool LineTraceSingle(FHitResult& OutHit, const FVector& Start, const FVector& End,
                         const FCollisionQueryParams& Params,
                         const FCollisionObjectQueryParams& ObjectQueryParams) const
    {
        return LineTraceSingleByObjectType(OutHit, Start, End, ObjectQueryParams, Params);
    }
    // Every hit along the line, nearest first.
    bool LineTraceMultiByObjectType(
        TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
        const FCollisionObjectQueryParams& ObjectQueryParams,
        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
    // A sweep of a zero-size shape is a line: every hit nearest first. Shapes with a size are not swept
    // here; such a call answers no hit.
    bool SweepMultiByObjectType(
        TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rotation,
        const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionShape& Shape,
        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
    // Whether TestActor's root shape (its root primitive, scaled) at this place overlaps blocking
    // geometry other than TestActor's own. An actor without a root shape encroaches on nothing.
    bool EncroachingBlockingGeometry(const AActor* TestActor, const FVector& TestLocation,
                                     const FRotator& TestRotation) const;
    // A free spot near TestLocation for TestActor's root shape; true and TestLocation moved there when
    // one is found.
    bool FindTeleportSpot(const AActor* TestActor, FVector& TestLocation, const FRotator& TestRotation) const;

    FCollisionScene& GetCollisionScene() { return *CollisionScene; }
    FTimerManager& GetTimerManager() { return TimerManager; }

    // The network driver that replicates this world, if any (set by the driver when it binds the world).
    FNetDriver* GetNetDriver() const { return NetDriver; }
    void SetNetDriver(FNetDriver* InNetDriver) { NetDriver = InNetDriver; }

    // The match's actors, registered by the game framework when they enter the world: the game mode
    // (server only) and the game state (every machine). The getters take the wanted class, which the
    // caller's includes complete.
    template <typename T = AGameMode> T* GetAuthGameMode() const { return Cast<T>(AuthGameMode); }
    template <typename T = AGameState> T* GetGameState() const { return Cast<T>(GameState); }
    void SetAuthGameMode(AActor* GameMode) { AuthGameMode = GameMode; }
    void SetGameState(AActor* InGameState) { GameState = InGameState; }
    // The first player controller in the world's order (on the listen host, the host's own player),
    // and the first one that a player of this machine controls; null when there is none.
    template <typename T = APlayerController> T* GetFirstPlayerController() const
    {
        for (const TWeakObjectPtr<AController>& Controller : Controllers)
        {
            if (T* Found = Cast<T>(Controller))
            {
                return Found;
            }
        }
        return nullptr;
    }
    template <typename T = APlayerController> T* GetFirstLocalPlayerController() const
    {
        for (const TWeakObjectPtr<AController>& Controller : Controllers)
        {
            T* Found = Cast<T>(Controller);
            if (Found && Found->IsLocalController())
            {
                return Found;
            }
        }
        return nullptr;
    }

    // Notifications for the network layer: an actor has entered the world (before its begin-play), an
    // actor is being destroyed (still readable), an actor's dormancy was set or flushed. Handlers run in
    // the order they were added.
    using FActorHandler = std::function<void(AActor&)>;
    int32 AddOnActorSpawnedHandler(FActorHandler Handler);
    int32 AddOnActorDestroyedHandler(FActorHandler Handler);
    int32 AddOnActorDormancyFlushedHandler(FActorHandler Handler);
    void RemoveActorHandler(int32 Handle);
    void NotifyActorDormancyFlushed(AActor& Actor);

private:
    template <typename T> static T* CastSpawned(AActor* Actor);
    bool IsPlaceBlocked(const AActor& DefaultActor, const FVector& Location, const FRotator& Rotation) const;
    void DispatchActorHandlers(const TArray<std::pair<int32, FActorHandler>>& Handlers, AActor& Actor);
    FName MakeUniqueActorName(const UClass& Class);

    ENetMode NetMode = NM_Standalone;
    FNetDriver* NetDriver = nullptr;
    double TimeSeconds = 0.0;
    double RealTimeSeconds = 0.0;
    float DeltaSeconds = 0.f;
    bool bBegunPlay = false;

    std::unique_ptr<FCollisionScene> CollisionScene;
    FTimerManager TimerManager;
    std::vector<std::unique_ptr<AActor>> Actors;
    // Destroyed this frame, in the order of their destruction; their memory goes at the frame's end.
    std::vector<AActor*> DestroyedActors;
    std::unordered_map<const UClass*, FActorClassList> ActorsByClass;
    uint64 ActorClassesVersion = 0;
    struct FClassListsCache
    {
        uint64 Version = 0;
        std::vector<const FActorClassList*> Lists;
    };
    mutable std::unordered_map<const UClass*, FClassListsCache> ClassListsCache;
    // The actors whose tick is on, in spawn order (by spawn serial), so that the many actors that never
    // tick cost nothing per frame. Version counts the changes, so a pass notices them.
    // Each entry keeps the actor's serial beside it: keeping the list in order reads no actor.
    struct FTickingActor
    {
        uint64 Serial = 0;
        AActor* Actor = nullptr;
    };
    std::vector<FTickingActor> TickingActors;
    uint64 TickingActorsVersion = 0;
    uint64 NextSpawnSerial = 1;
    TArray<TWeakObjectPtr<APawn>> Pawns;
    TArray<TWeakObjectPtr<AController>> Controllers;
    TWeakObjectPtr<AActor> AuthGameMode;
    TWeakObjectPtr<AActor> GameState;
    TArray<FCollisionOverlapPair> PreviousOverlaps;
    std::map<FString, int32> ActorNameCounters;

    TArray<std::pair<int32, FActorHandler>> SpawnedHandlers;
    TArray<std::pair<int32, FActorHandler>> DestroyedHandlers;
    TArray<std::pair<int32, FActorHandler>> DormancyFlushedHandlers;
    int32 NextHandlerId = 1;
};

template <typename T> T* UWorld::CastSpawned(AActor* Actor)
{
    return Cast<T>(static_cast<UObject*>(Actor));
}
