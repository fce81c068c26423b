/*
 * Runs a world: it owns the actors, spawns and destroys them, ticks them, raises overlap events,
 * drives timers and answers collision queries. Tick moves the clock, ticks the actors, compares
 * overlaps and then runs the timers. SpawnActor numbers actors with a rising serial, and the
 * actor, class and ticking lists stay sorted by it, which the binary searches depend on.
 * DestroyActor only unhooks an actor and queues it; the memory goes in FlushDestroyedActors, which
 * Tick does not call. Handlers, ticks and begin-plays may spawn or destroy, so the loops that call
 * them work on indices, copies or re-found positions.
 */
#include "World/World.h"

#include "World/PrimitiveComponent.h"

#include <algorithm>

KAZ_IMPLEMENT_CLASS(UWorld)

namespace
{
// The ignore rule of a world query: the bodies of the listed actors.
FCollisionIgnore MakeIgnore(const TArray<const AActor*>& IgnoredActors)
{
    FCollisionIgnore Ignore;
    if (!IgnoredActors.IsEmpty())
    {
        // Holds the array by reference, so the returned rule must not outlive it; the traces use
        // it within a single call on their own Params.
        Ignore.Predicate = [&IgnoredActors](const void* UserData)
        {
            const auto* Component = static_cast<const UPrimitiveComponent*>(UserData);
            return IgnoredActors.Contains(Component->GetOwner());
        };
    }
    return Ignore;
}

// Placement tests see only bodies that block.
FCollisionIgnore MakePlacementIgnore(const AActor* TestActor)
{
    FCollisionIgnore Ignore;
    Ignore.Predicate = [TestActor](const void* UserData)
    {
        const auto* Component = static_cast<const UPrimitiveComponent*>(UserData);
        // The tested actor's own bodies are left out, or an actor would block the place it already
        // stands in.
        return Component->GetOwner() == TestActor || !Component->BlocksPlacement();
    };
    return Ignore;
}

FHitResult ToHitResult(const FCollisionHit& Hit, const FVector& Start, const FVector& End)
{
    FHitResult Result;
    Result.bBlockingHit = Hit.bBlockingHit;
    Result.Location = Hit.Location;
    Result.ImpactPoint = Hit.Location;
    Result.Normal = Hit.ImpactNormal;
    Result.ImpactNormal = Hit.ImpactNormal;
    Result.Distance = Hit.Distance;
    Result.Time = Hit.Time;
    Result.TraceStart = Start;
    Result.TraceEnd = End;
    if (auto* Component = static_cast<UPrimitiveComponent*>(Hit.UserData))
    {
        Result.Component = Component;
        Result.Actor = Component->GetOwner();
    }
    return Result;
}

// The shape a placement test fits: the actor's root primitive's, under the root's scale.
const UPrimitiveComponent* GetRootPrimitive(const AActor* Actor)
{
    return Actor ? Cast<UPrimitiveComponent>(Actor->GetRootComponent()) : nullptr;
}
} // namespace

UWorld::UWorld() : CollisionScene(std::make_unique<FCollisionScene>()) {}

UWorld::~UWorld()
{
    // Actors go before the collision scene their components' bodies live in.
    for (const std::unique_ptr<AActor>& Actor : Actors)
    {
        // All are marked before the first is freed, so a destructor that looks at another actor
        // already finds it pending kill.
        Actor->MarkPendingKill();
    }
    std::vector<std::unique_ptr<AActor>> Doomed;
    // Emptying the member first means code reached from a destructor sees no actors instead of a
    // vector being torn down.
    Doomed.swap(Actors);
    Doomed.clear();
}

void UWorld::BeginPlay()
{
    if (bBegunPlay)
    {
        return;
    }
    bBegunPlay = true;
    // Actors spawned by a begin-play begin at their own spawn.
    const size_t Count = Actors.size();
    // Goes by index because a begin-play may spawn, and growing Actors can move its storage.
    for (size_t Index = 0; Index < Count; ++Index)
    {
        Actors[Index]->DispatchBeginPlay();
    }
}

void UWorld::AdvanceTime(float InDeltaSeconds)
{
    DeltaSeconds = InDeltaSeconds;
    TimeSeconds += InDeltaSeconds;
    RealTimeSeconds += InDeltaSeconds;
}

void UWorld::RefreshActorTick(AActor& Actor)
{
    const uint64 Serial = Actor.GetSpawnSerial();
    if (Actor.GetWorld() != this || Serial == 0)
    {
        return;
    }
    // Actors with nothing to do each frame are never listed, whatever their tick flag says.
    if (Actor.GetClass()->HasAnyClassFlags(CLASS_NoTickWork))
    {
        return;
    }
    const bool bTicks = !Actor.IsPendingKill() && Actor.HasActorBegunPlay() && Actor.IsActorTickEnabled();
    // Gives the actor's entry or the spot where it belongs: with serials 3, 7 and 9 listed, 7
    // lands on its own entry, and 8 lands on 9, before which it is inserted.
    const auto Place =
        std::lower_bound(TickingActors.begin(), TickingActors.end(), Serial,
                         [](const FTickingActor& Entry, uint64 Value) { return Entry.Serial < Value; });
    const bool bListed = Place != TickingActors.end() && Place->Actor == &Actor;
    if (bTicks == bListed)
    {
        return;
    }
    if (bTicks)
    {
        TickingActors.insert(Place, FTickingActor{Serial, &Actor});
    }
    else
    {
        TickingActors.erase(Place);
    }
    // Tells a running TickActors that its index may no longer fit. It changes only when the list
    // does, so a refresh without effect costs that pass no new search.
    ++TickingActorsVersion;
}

void UWorld::TickActors()
{
    // Actors spawned during the pass tick from the next frame on. A tick may switch ticks on or off,
    // spawn or destroy: the pass goes on after the actor that just ticked, as the list now stands, so
    // an actor later in spawn order ticks this frame exactly when its tick is on when its turn comes.
    const uint64 FirstLateSerial = NextSpawnSerial;
    // Ticking thousands of actors is bound by fetching each one from memory: ask for the ones a few
    // turns ahead while this one ticks.
    constexpr size_t FetchAhead = 6;
    constexpr size_t FetchLines = 4;
    size_t Index = 0;
    while (Index < TickingActors.size())
    {
        // A copy, because the tick can insert into or erase from the vector. After the tick only
        // the serial is used.
        const FTickingActor Entry = TickingActors[Index];
        if (Entry.Serial >= FirstLateSerial)
        {
            break;
        }
        if (Index + FetchAhead < TickingActors.size())
        {
            // An actor's own fields sit past the engine's: its first few lines.
            const char* Ahead = reinterpret_cast<const char*>(TickingActors[Index + FetchAhead].Actor);
            for (size_t Line = 0; Line < FetchLines; ++Line)
            {
                __builtin_prefetch(Ahead + Line * 64);
            }
        }
        const uint64 Version = TickingActorsVersion;
        Entry.Actor->Tick(DeltaSeconds);
        if (Version == TickingActorsVersion)
        {
            ++Index;
        }
        else
        {
            // Finds the first entry past the serial that just ticked, whether or not that actor is
            // still listed. With 2, 5 and 8 listed, if 5 destroys 2 and itself, only 8 remains, at
            // index 0; stepping from index 1 to 2 would have skipped it.
            Index =
                static_cast<size_t>(std::upper_bound(TickingActors.begin(), TickingActors.end(), Entry.Serial,
                                                     [](uint64 Value, const FTickingActor& Other)
                                                     { return Value < Other.Serial; }) -
                                    TickingActors.begin());
        }
    }
    UpdateOverlaps();
}

void UWorld::UpdateOverlaps()
{
    TArray<FCollisionOverlapPair> Current;
    CollisionScene->GetOverlappingPairs(Current);

    // Both lists are ordered by (A, B): walk them together to find the pairs that are new this frame.
    TArray<FCollisionOverlapPair> Began;
    size_t Old = 0;
    for (const FCollisionOverlapPair& Pair : Current)
    {
        const auto Key = [](const FCollisionOverlapPair& P) { return std::make_pair(P.A, P.B); };
        // With (1,2) and (3,4) before and (1,2), (2,5) and (3,4) now, Old passes (1,2) on reaching
        // (2,5) and stops at (3,4). That differs, so (2,5) is new; (3,4) then matches and is not.
        while (Old < PreviousOverlaps.size() && Key(PreviousOverlaps[Old]) < Key(Pair))
        {
            ++Old;
        }
        if (Old >= PreviousOverlaps.size() || Key(PreviousOverlaps[Old]) != Key(Pair))
        {
            Began.Add(Pair);
        }
    }
    // Stored before the handlers run and before the filter below. A pair skipped now for an ignore
    // response still counts as old, so changing the response later raises no event while the scene
    // keeps reporting the pair.
    PreviousOverlaps = Current;

    // A handler may destroy components: a body still in the scene with the same user data is alive.
    const auto Alive = [this](FCollisionBodyId Body, void* UserData)
    {
        const FCollisionBodySettings* Settings = CollisionScene->FindBody(Body);
        return Settings && Settings->UserData == UserData ? static_cast<UPrimitiveComponent*>(UserData)
                                                          : nullptr;
    };
    for (const FCollisionOverlapPair& Pair : Began)
    {
        UPrimitiveComponent* A = Alive(Pair.A, Pair.UserDataA);
        UPrimitiveComponent* B = Alive(Pair.B, Pair.UserDataB);
        if (!A || !B || A->GetOwner() == B->GetOwner() || A->GetCollisionResponse() == ECR_Ignore ||
            B->GetCollisionResponse() == ECR_Ignore)
        {
            continue;
        }
        A->OnComponentBeginOverlap.Broadcast(B->GetOwner(), B, 0, false, FHitResult());
        // Both are looked up again because A's handler may have destroyed either one; B is told
        // only if both remain.
        A = Alive(Pair.A, Pair.UserDataA);
        B = Alive(Pair.B, Pair.UserDataB);
        if (A && B)
        {
            B->OnComponentBeginOverlap.Broadcast(A->GetOwner(), A, 0, false, FHitResult());
        }
    }
}

void UWorld::RunTimers()
{
    TimerManager.Tick(TimeSeconds);
}

void UWorld::Tick(float InDeltaSeconds)
{
    AdvanceTime(InDeltaSeconds);
    TickActors();
    RunTimers();
}

namespace
{
// Takes the destroyed actors out of a list in spawn order without reading the others: each is found by
// its serial, then the list closes up in one pass. Doomed, when given, receives what the list owned.
template <typename TEntry, typename FSerialOf>
void RemoveDestroyed(std::vector<TEntry>& List, const std::vector<const AActor*>& Destroyed,
                     FSerialOf SerialOf, std::vector<TEntry>* Doomed)
{
    std::vector<size_t> Places;
    Places.reserve(Destroyed.size());
    for (const AActor* Actor : Destroyed)
    {
        // Needs List in ascending serial order, and each probe reads a serial, so the entries must
        // still point to live objects.
        const auto Place =
            std::lower_bound(List.begin(), List.end(), Actor->GetSpawnSerial(),
                             [&](const TEntry& Entry, uint64 Serial) { return SerialOf(Entry) < Serial; });
        if (Place != List.end() && SerialOf(*Place) == Actor->GetSpawnSerial())
        {
            Places.push_back(static_cast<size_t>(Place - List.begin()));
        }
    }
    // The compaction below compares only the next place, so the places must ascend without
    // repeats; Destroyed arrives ordered by class, not by serial.
    std::sort(Places.begin(), Places.end());
    Places.erase(std::unique(Places.begin(), Places.end()), Places.end());
    if (Places.empty())
    {
        return;
    }
    size_t Write = Places.front();
    size_t Next = 0;
    // Removing serials 2 and 4 from a list of 1 to 5 gives places 1 and 3. Writing starts at 1:
    // serial 3 moves to slot 1, serial 5 to slot 2, and the resize to 3 leaves 1, 3, 5. Entries
    // ahead of the first gap stay where they are.
    for (size_t Read = Places.front(); Read < List.size(); ++Read)
    {
        if (Next < Places.size() && Places[Next] == Read)
        {
            ++Next;
            if (Doomed)
            {
                Doomed->push_back(std::move(List[Read]));
            }
            continue;
        }
        List[Write++] = std::move(List[Read]);
    }
    List.resize(Write);
}
} // namespace

void UWorld::FlushDestroyedActors()
{
    std::erase_if(Pawns, [](const TWeakObjectPtr<APawn>& Pawn) { return Pawn.IsStale(); });
    std::erase_if(Controllers,
                  [](const TWeakObjectPtr<AController>& Controller) { return Controller.IsStale(); });
    if (DestroyedActors.empty())
    {
        return;
    }
    std::vector<const AActor*> Destroyed(DestroyedActors.begin(), DestroyedActors.end());
    // Emptied before any actor is freed, so a DestroyActor call made from a destructor queues for
    // the next flush.
    DestroyedActors.clear();
    // Grouped by class for the class lists; the order within a group stays that of destruction.
    std::stable_sort(Destroyed.begin(), Destroyed.end(),
                     [](const AActor* L, const AActor* R) { return L->GetClass() < R->GetClass(); });
    for (size_t First = 0; First < Destroyed.size();)
    {
        size_t Last = First;
        while (Last < Destroyed.size() && Destroyed[Last]->GetClass() == Destroyed[First]->GetClass())
        {
            ++Last;
        }
        // An emptied class list stays in the map, so a flush does not invalidate the list pointers
        // cached by GetActorClassLists.
        const auto Found = ActorsByClass.find(Destroyed[First]->GetClass());
        if (Found != ActorsByClass.end())
        {
            const std::vector<const AActor*> OfClass(Destroyed.begin() + static_cast<std::ptrdiff_t>(First),
                                                     Destroyed.begin() + static_cast<std::ptrdiff_t>(Last));
            RemoveDestroyed(
                Found->second, OfClass, [](const AActor* Actor) { return Actor->GetSpawnSerial(); },
                static_cast<FActorClassList*>(nullptr));
        }
        First = Last;
    }
    // The class lists are handled first because their search reads serials from the actors. Doomed
    // holds the actors until Actors has closed up, so their destructors run against a list without
    // gaps.
    std::vector<std::unique_ptr<AActor>> Doomed;
    RemoveDestroyed(
        Actors, Destroyed, [](const std::unique_ptr<AActor>& Actor) { return Actor->GetSpawnSerial(); },
        &Doomed);
    // Freed in spawn order.
    Doomed.clear();
}

const std::vector<const UWorld::FActorClassList*>& UWorld::GetActorClassLists(const UClass* Base) const
{
    FClassListsCache& Cache = ClassListsCache[Base];
    // One is added so that a stored Version of 0 matches no counter value from 0 up. Only a new
    // class makes the cache stale: it holds pointers to the lists, so spawns and removals within a
    // known class show through.
    if (Cache.Version != ActorClassesVersion + 1)
    {
        Cache.Version = ActorClassesVersion + 1;
        Cache.Lists.clear();
        for (const auto& [Class, List] : ActorsByClass)
        {
            if (Class->IsChildOf(Base))
            {
                Cache.Lists.push_back(&List);
            }
        }
    }
    return Cache.Lists;
}

FName UWorld::MakeUniqueActorName(const UClass& Class)
{
    const FString Base = Class.GetNameWithoutPrefix();
    // A counter standing at 2 for the name Door gives Door_2 and moves to 3. It is not lowered
    // here, so destroying an actor does not free its number.
    const int32 Number = ActorNameCounters[Base]++;
    return FName(FString::Printf("%s_%i", Base, Number));
}

bool UWorld::IsPlaceBlocked(const AActor& DefaultActor, const FVector& Location,
                            const FRotator& Rotation) const
{
    return EncroachingBlockingGeometry(&DefaultActor, Location, Rotation);
}

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation,
                           const FActorSpawnParameters& Parameters)
{
    if (!Class || Class->IsAbstract() || !Class->IsChildOf(AActor::StaticClass()))
    {
        return nullptr;
    }
    if (!Parameters.bNoCollisionFail)
    {
        // No actor exists yet, so the class default object lends its root shape. A refusal at this
        // stage uses up no serial and no name number.
        const AActor* Default = Class->GetDefaultObject<AActor>();
        if (Default && Default->bCollideWhenPlacing)
        {
            const USceneComponent* DefaultRoot = Default->GetRootComponent();
            const FVector TestLocation =
                Location ? *Location
                         : (DefaultRoot ? DefaultRoot->GetRelativeLocation() : FVector::ZeroVector);
            const FRotator TestRotation =
                Rotation ? *Rotation
                         : (DefaultRoot ? DefaultRoot->GetRelativeRotation() : FRotator::ZeroRotator);
            if (IsPlaceBlocked(*Default, TestLocation, TestRotation))
            {
                return nullptr;
            }
        }
    }

    AActor* Actor = static_cast<AActor*>(Class->CreateInstance());
    Actors.emplace_back(Actor);
    const auto [OfClass, bNewClass] = ActorsByClass.try_emplace(Actor->GetClass());
    ActorClassesVersion += bNewClass ? 1 : 0;
    OfClass->second.push_back(Actor);
    // Appending and numbering go together: rising serials are what keep Actors and the class lists
    // sorted. This also precedes begin-play, since RefreshActorTick turns away an actor without a
    // serial.
    Actor->SetSpawnSerial(NextSpawnSerial++);
    Actor->SetFName(Parameters.Name.IsNone() ? MakeUniqueActorName(*Class) : Parameters.Name);
    Actor->SetOuter(this);
    Actor->SetWorld(this);
    Actor->SetOwner(Parameters.Owner);
    if (USceneComponent* Root = Actor->GetRootComponent())
    {
        // Placed before registering, so components register at the spawn place. A missing location
        // or rotation keeps what the root already has.
        Root->SetWorldLocationAndRotation(Location ? *Location : Root->GetComponentLocation(),
                                          Rotation ? Rotation->Quaternion() : Root->GetComponentQuat());
    }
    Actor->RegisterAllComponents();
    Actor->PostActorCreated();
    DispatchActorHandlers(SpawnedHandlers, *Actor);
    if (bBegunPlay && !Parameters.bDeferBeginPlay)
    {
        Actor->DispatchBeginPlay();
    }
    return Actor;
}

bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool bShouldModifyLevel)
{
    (void)bNetForce;
    (void)bShouldModifyLevel;
    if (!Actor || Actor->GetWorld() != this)
    {
        return false;
    }
    if (Actor->IsActorBeingDestroyed())
    {
        return true;
    }
    // Set before any callback, so a nested DestroyActor returns at the check above. Each actor is
    // thus queued once, which the subtraction in GetNumActors relies on.
    Actor->MarkBeingDestroyed();
    Actor->Destroyed();
    DispatchActorHandlers(DestroyedHandlers, *Actor);
    // Comes after the callbacks, so timers they set on the actor are cleared as well.
    TimerManager.ClearAllTimersForObject(Actor);
    Actor->UnregisterAllComponents();
    for (const std::unique_ptr<UActorComponent>& Component : Actor->GetOwnedComponents())
    {
        Component->MarkPendingKill();
    }
    Actor->MarkPendingKill();
    // Has to follow MarkPendingKill, whose mark it reads: earlier, an actor with its tick on would
    // stay listed and be ticked.
    RefreshActorTick(*Actor);
    // Only queued, so an actor that destroys itself in its own tick can still return from it.
    DestroyedActors.push_back(Actor);
    return true;
}

int32 UWorld::GetNumActors() const
{
    return static_cast<int32>(Actors.size() - DestroyedActors.size());
}

bool UWorld::LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                         const FCollisionObjectQueryParams& ObjectQueryParams,
                                         const FCollisionQueryParams& Params) const
{
    FCollisionHit Hit;
    const bool bHit =
        CollisionScene->LineTraceSingle(Hit, Start, End, ObjectQueryParams, MakeIgnore(Params.IgnoredActors));
    OutHit = bHit ? ToHitResult(Hit, Start, End) : FHitResult();
    OutHit.TraceStart = Start;
    OutHit.TraceEnd = End;
    return bHit;
}

bool UWorld::LineTraceMultiByObjectType(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
                                        const FCollisionObjectQueryParams& ObjectQueryParams,
                                        const FCollisionQueryParams& Params) const
{
    TArray<FCollisionHit> Hits;
    CollisionScene->LineTraceMulti(Hits, Start, End, ObjectQueryParams, MakeIgnore(Params.IgnoredActors));
    OutHits.Reset();
    for (const FCollisionHit& Hit : Hits)
    {
        OutHits.Add(ToHitResult(Hit, Start, End));
    }
    return !OutHits.IsEmpty();
}

bool UWorld::SweepMultiByObjectType(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
                                    const FQuat& Rotation,
                                    const FCollisionObjectQueryParams& ObjectQueryParams,
                                    const FCollisionShape& Shape, const FCollisionQueryParams& Params) const
{
    (void)Rotation;
    if (!Shape.IsNearlyZero())
    {
        OutHits.Reset();
        return false;
    }
    return LineTraceMultiByObjectType(OutHits, Start, End, ObjectQueryParams, Params);
}

bool UWorld::EncroachingBlockingGeometry(const AActor* TestActor, const FVector& TestLocation,
                                         const FRotator& TestRotation) const
{
    const UPrimitiveComponent* Root = GetRootPrimitive(TestActor);
    if (!Root || Root->GetCollisionShape().IsLine() || !Root->IsQueryCollisionEnabled())
    {
        return false;
    }
    const FCollisionShape Shape = Root->GetCollisionShape().GetScaled(Root->GetRelativeScale3D());
    return CollisionScene->OverlapAnyTest(
        Shape, TestLocation, TestRotation.Quaternion(),
        FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects), MakePlacementIgnore(TestActor));
}

bool UWorld::FindTeleportSpot(const AActor* TestActor, FVector& TestLocation,
                              const FRotator& TestRotation) const
{
    const UPrimitiveComponent* Root = GetRootPrimitive(TestActor);
    if (!Root || Root->GetCollisionShape().IsLine() || !Root->IsQueryCollisionEnabled())
    {
        // The same cases as in EncroachingBlockingGeometry, but success is true here; TestLocation
        // stays as given.
        return true;
    }
    const FCollisionShape Shape = Root->GetCollisionShape().GetScaled(Root->GetRelativeScale3D());
    FVector Found;
    if (!CollisionScene->FindFreeSpot(Shape, TestLocation, TestRotation.Quaternion(),
                                      FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects),
                                      MakePlacementIgnore(TestActor), Found))
    {
        return false;
    }
    // Written only on success, so after a failure the caller still has its own location.
    TestLocation = Found;
    return true;
}

int32 UWorld::AddOnActorSpawnedHandler(FActorHandler Handler)
{
    // One counter serves all three handler lists, so a handle is unique across them and
    // RemoveActorHandler needs no list to be named. The id stored here and the one returned are
    // equal, as the increment comes after.
    SpawnedHandlers.Add({NextHandlerId, std::move(Handler)});
    return NextHandlerId++;
}

int32 UWorld::AddOnActorDestroyedHandler(FActorHandler Handler)
{
    DestroyedHandlers.Add({NextHandlerId, std::move(Handler)});
    return NextHandlerId++;
}

int32 UWorld::AddOnActorDormancyFlushedHandler(FActorHandler Handler)
{
    DormancyFlushedHandlers.Add({NextHandlerId, std::move(Handler)});
    return NextHandlerId++;
}

void UWorld::RemoveActorHandler(int32 Handle)
{
    const auto Matches = [Handle](const std::pair<int32, FActorHandler>& Entry)
    { return Entry.first == Handle; };
    std::erase_if(SpawnedHandlers, Matches);
    std::erase_if(DestroyedHandlers, Matches);
    std::erase_if(DormancyFlushedHandlers, Matches);
}

void UWorld::NotifyActorDormancyFlushed(AActor& Actor)
{
    DispatchActorHandlers(DormancyFlushedHandlers, Actor);
}

void UWorld::DispatchActorHandlers(const TArray<std::pair<int32, FActorHandler>>& Handlers, AActor& Actor)
{
    // Iterates a copy, since a handler may add or remove handlers. One added during the dispatch
    // waits for the next; one removed during it is still called this time.
    const TArray<std::pair<int32, FActorHandler>> Current = Handlers;
    for (const auto& Entry : Current)
    {
        Entry.second(Actor);
    }
}
