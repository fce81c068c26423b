/*
 * Checks the life of actors in a world: whether a spawn is accepted, when begin-play and ticks
 * run, how iteration treats destroyed and newly spawned actors, and which events are announced.
 * The helper actors carry switches that make them spawn, destroy or toggle others in the middle of
 * a pass, and ALifeActor records the resulting order in a log that the fixture owns. Destroying
 * and removing are two steps: Destroy takes an actor out of play at once, while its list entries
 * stay until FlushDestroyedActors.
 */
#include "Framework/Controller.h"
#include "Framework/PlayerStart.h"
#include "Support/WorldTestActors.h"
#include "World/ActorIterator.h"

#include <gtest/gtest.h>

namespace
{
// A class whose default object asks for a placement test.
class APlacementTestedActor : public ATestSphereActor
{
    KAZ_DECLARE_CLASS(APlacementTestedActor, ATestSphereActor)

public:
    APlacementTestedActor()
    {
        // Set in the constructor, so the class's default object carries it too and the world can
        // read it before an actor exists.
        bCollideWhenPlacing = true;
        Sphere->SetSphereRadius(50.f);
    }
};

// Writes its begin-play and ticks to the test's log.
class ALifeActor : public AActor
{
    KAZ_DECLARE_CLASS(ALifeActor, AActor)

public:
    ALifeActor() { PrimaryActorTick.bCanEverTick = true; }
    void BeginPlay() override
    {
        Super::BeginPlay();
        // Logged before the spawn below, so a parent's line comes ahead of its child's. The child
        // starts with the switch off, which ends the chain after one.
        Log->Add(GetName() + ":begin");
        if (bSpawnOnBeginPlay)
        {
            GetWorld()->SpawnActor<ALifeActor>(FActorSpawnParameters{.Name = GetName() + "-child"});
        }
    }
    void Tick(float DeltaSeconds) override
    {
        Super::Tick(DeltaSeconds);
        Log->Add(GetName() + ":tick");
        if (bSpawnOnTick)
        {
            // Cleared first so that one actor is spawned in total, not one per frame.
            bSpawnOnTick = false;
            GetWorld()->SpawnActor<ALifeActor>(FActorSpawnParameters{.Name = GetName() + "-late"});
        }
        if (VictimOnTick)
        {
            VictimOnTick->Destroy();
        }
        // Applied in list order after this actor's own line is logged, so an actor may switch
        // itself off here and still show the tick it is in.
        for (const auto& [Other, bOn] : TickSwitchesOnTick)
        {
            Other->SetActorTickEnabled(bOn);
        }
    }
    // Shared by the whole class, so actors spawned by other actors write to the same log without
    // being set up. It is used without a null check: it must be set before an ALifeActor begins
    // play or ticks.
    static inline TArray<FString>* Log = nullptr;
    bool bSpawnOnBeginPlay = false;
    bool bSpawnOnTick = false;
    // A plain pointer that does not keep its target alive. Clear it before the destroyed actor is
    // flushed, or the next tick reaches through it.
    AActor* VictimOnTick = nullptr;
    TArray<std::pair<AActor*, bool>> TickSwitchesOnTick;
};

// Can tick, but leaves Tick as the engine's; its subclass has per-frame work again.
class AIdleTicker : public AActor
{
    KAZ_DECLARE_CLASS(AIdleTicker, AActor)

public:
    AIdleTicker() { PrimaryActorTick.bCanEverTick = true; }
};

class ABusyTicker : public AIdleTicker
{
    KAZ_DECLARE_CLASS(ABusyTicker, AIdleTicker)

public:
    void Tick(float DeltaSeconds) override
    {
        Super::Tick(DeltaSeconds);
        ++Ticks;
    }
    // Counts the calls, which shows that the override is reached although the parent class has no
    // tick work.
    int32 Ticks = 0;
};

// Gives each test a fresh world and log, and points the actors' shared log at its own for the
// length of the test. Log is declared before World and therefore outlives it on destruction.
class SpawnTest : public ::testing::Test
{
protected:
    void SetUp() override { ALifeActor::Log = &Log; }
    void TearDown() override { ALifeActor::Log = nullptr; }

    ALifeActor* SpawnLife(const char* Name)
    {
        return World.SpawnActor<ALifeActor>(FActorSpawnParameters{.Name = Name});
    }

    TArray<FString> Log;
    UWorld World;
};
} // namespace

KAZ_IMPLEMENT_CLASS(APlacementTestedActor)
KAZ_IMPLEMENT_CLASS(ALifeActor)
KAZ_IMPLEMENT_CLASS(AIdleTicker)
KAZ_IMPLEMENT_CLASS(ABusyTicker)

TEST(SpawnPlacementTest, RefusesABlockedSpotOnlyWhenTheClassAsksAndTheCallerAllows)
{
    struct FCase
    {
        const char* Name;
        UClass* Class;
        // Empty means that no box is spawned; otherwise it is the box's response to every channel.
        std::optional<ECollisionResponse> Blocker;
        bool bNoCollisionFail;
        bool bSpawns;
    };
    const FCase Cases[] = {
        {"placement test, free spot", APlacementTestedActor::StaticClass(), std::nullopt, false, true},
        {"placement test, blocked spot", APlacementTestedActor::StaticClass(), ECR_Block, false, false},
        {"placement test, blocked, never fail", APlacementTestedActor::StaticClass(), ECR_Block, true, true},
        {"placement test, overlap-only body there", APlacementTestedActor::StaticClass(), ECR_Overlap, false,
         true},
        {"no placement test, blocked spot", ATestSphereActor::StaticClass(), ECR_Block, false, true},
    };
    for (const FCase& Case : Cases)
    {
        UWorld World;
        if (Case.Blocker)
        {
            SpawnTestBox(World, FVector(1000.f, 0.f, 0.f), FVector(100.f))
                ->Box->SetCollisionResponseToAllChannels(*Case.Blocker);
        }
        FActorSpawnParameters Parameters;
        Parameters.bNoCollisionFail = Case.bNoCollisionFail;
        // The box reaches from 900 to 1100, and a sphere of radius 50 at 1120 begins at 1070, so
        // they overlap by 30 although the sphere's centre is outside the box.
        const FVector Location(1120.f, 0.f, 0.f);
        AActor* Spawned = World.SpawnActor(Case.Class, &Location, nullptr, Parameters);
        EXPECT_EQ(Spawned != nullptr, Case.bSpawns) << Case.Name;
        if (Spawned)
        {
            // A spawn that goes through despite a blocker must stand exactly where it was asked
            // to, not pushed aside.
            EXPECT_EQ(Spawned->GetActorLocation(), Location) << Case.Name;
        }
    }
}

TEST_F(SpawnTest, UnusableClassesGiveNothing)
{
    // Null, a class that is no actor, and a component class are each refused with null, and the
    // count below shows that no half-made actor stays in the world.
    EXPECT_EQ(World.SpawnActor(nullptr), nullptr);
    EXPECT_EQ(World.SpawnActor(UObject::StaticClass()), nullptr);
    EXPECT_EQ(World.SpawnActor(USphereComponent::StaticClass()), nullptr);
    EXPECT_EQ(World.GetNumActors(), 0);
}

TEST_F(SpawnTest, SpawnSetsPlaceOwnerRoleAndUniqueNames)
{
    AActor* Owner = World.SpawnActor<AActor>();
    FActorSpawnParameters Parameters;
    Parameters.Owner = Owner;
    auto* A = World.SpawnActor<ATestSphereActor>(ATestSphereActor::StaticClass(), FVector(1.f, 2.f, 3.f),
                                                 FRotator(0.f, 90.f, 0.f), Parameters);
    auto* B = World.SpawnActor<ATestSphereActor>(ATestSphereActor::StaticClass());
    ASSERT_TRUE(A && B);
    EXPECT_EQ(A->GetActorLocation(), FVector(1.f, 2.f, 3.f));
    // Yaw 90 turns the forward axis from +X to +Y.
    EXPECT_TRUE(A->GetActorForwardVector().Equals(FVector(0.f, 1.f, 0.f)));
    EXPECT_EQ(A->GetOwner(), Owner);
    EXPECT_EQ(A->Role, ROLE_Authority);
    EXPECT_EQ(A->GetWorld(), &World);
    // The name is the class name without its leading A plus a number. The plain AActor spawned
    // first did not use up a number of this class, so counting starts at 0.
    EXPECT_EQ(A->GetName(), FString("TestSphereActor_0"));
    EXPECT_EQ(B->GetName(), FString("TestSphereActor_1"));
    EXPECT_EQ(B->GetActorLocation(), FVector::ZeroVector);

    // A destroyed owner reads as none.
    Owner->Destroy();
    EXPECT_EQ(A->GetOwner(), nullptr);
}

TEST_F(SpawnTest, BeginPlayRunsOnceAtWorldStartOrAtSpawn)
{
    // The switch can still be set after the spawn because the world has not begun play, so
    // BeginPlay has not run yet.
    SpawnLife("a")->bSpawnOnBeginPlay = true;
    SpawnLife("b");
    EXPECT_TRUE(Log.IsEmpty());
    World.BeginPlay();
    SpawnLife("c");
    World.BeginPlay();
    // The child begins inside a's BeginPlay and so comes before b. The actor c begins at its
    // spawn, since the world is already playing, and the second World.BeginPlay adds nothing.
    EXPECT_EQ(Log, (TArray<FString>{"a:begin", "a-child:begin", "b:begin", "c:begin"}));

    // Deferred: the caller sets it up, then starts it.
    ALifeActor* Deferred =
        World.SpawnActor<ALifeActor>(FActorSpawnParameters{.Name = "d", .bDeferBeginPlay = true});
    EXPECT_FALSE(Deferred->HasActorBegunPlay());
    Deferred->DispatchBeginPlay();
    Deferred->DispatchBeginPlay();
    EXPECT_EQ(Log.Last(), FString("d:begin"));
    // Four lines from before plus one for d: the second dispatch is ignored.
    EXPECT_EQ(Log.Num(), 5);
}

TEST_F(SpawnTest, TicksRunInSpawnOrderForActorsWhoseTickIsOn)
{
    ALifeActor* A = SpawnLife("a");
    ALifeActor* Off = SpawnLife("off");
    ALifeActor* B = SpawnLife("b");
    ALifeActor* Victim = SpawnLife("victim");
    World.BeginPlay();
    // Drops the begin-play lines so that the log holds the ticks alone.
    Log.Reset();
    Off->SetActorTickEnabled(false);
    A->bSpawnOnTick = true;
    B->VictimOnTick = Victim;

    World.Tick(0.5f);
    // Spawned during the pass: ticks from the next frame. Destroyed during it: never again.
    EXPECT_EQ(Log, (TArray<FString>{"a:tick", "a-late:begin", "b:tick"}));
    Log.Reset();
    // The flush below drops the victim from the world, so b must not keep its pointer for the next
    // tick.
    B->VictimOnTick = nullptr;
    World.FlushDestroyedActors();
    World.Tick(0.5f);
    // The late actor was spawned during a's tick but takes its turn after b, because it is the
    // newest in spawn order.
    EXPECT_EQ(Log, (TArray<FString>{"a:tick", "b:tick", "a-late:tick"}));
    // Two frames of 0.5 seconds each.
    EXPECT_FLOAT_EQ(World.GetTimeSeconds(), 1.f);
    EXPECT_FLOAT_EQ(World.GetRealTimeSeconds(), 1.f);
    EXPECT_FLOAT_EQ(World.GetDeltaSeconds(), 0.5f);
}

TEST_F(SpawnTest, ActorsWithoutTickWorkKeepTheirSwitchButAreNeverListed)
{
    AIdleTicker* Idle = World.SpawnActor<AIdleTicker>();
    ABusyTicker* Busy = World.SpawnActor<ABusyTicker>();
    World.BeginPlay();
    // The idle actor may tick, but its Tick does nothing of its own, so just the busy one is
    // listed.
    EXPECT_EQ(World.GetNumTickingActors(), 1);
    Idle->SetActorTickEnabled(false);
    EXPECT_FALSE(Idle->IsActorTickEnabled());
    Idle->SetActorTickEnabled(true);
    EXPECT_TRUE(Idle->IsActorTickEnabled());
    World.Tick(0.5f);
    EXPECT_EQ(Busy->Ticks, 1);
    // Switching the idle actor off and on again must not slip it into the list.
    EXPECT_EQ(World.GetNumTickingActors(), 1);
}

TEST_F(SpawnTest, TicksSwitchedDuringThePassCountWhenTheActorsTurnComes)
{
    ALifeActor* Early = SpawnLife("early");
    ALifeActor* Switcher = SpawnLife("switcher");
    ALifeActor* LateOn = SpawnLife("late-on");
    ALifeActor* LateOff = SpawnLife("late-off");
    World.BeginPlay();
    Early->SetActorTickEnabled(false);
    LateOn->SetActorTickEnabled(false);
    Log.Reset();
    // Covers one actor before the switcher, one switched on after it, one switched off after it,
    // and the switcher itself.
    Switcher->TickSwitchesOnTick = {{Early, true}, {LateOn, true}, {LateOff, false}, {Switcher, false}};

    World.Tick(0.5f);
    // Switched on after its turn: from the next frame; before its turn: this frame.
    EXPECT_EQ(Log, (TArray<FString>{"switcher:tick", "late-on:tick"}));
    Log.Reset();
    World.Tick(0.5f);
    // The early actor now gets its turn, while late-off and the switcher stay silent because both
    // were switched off in the last frame.
    EXPECT_EQ(Log, (TArray<FString>{"early:tick", "late-on:tick"}));
}

TEST_F(SpawnTest, IterationSkipsDestroyedActorsAndPawnListFlagsStaleEntriesUntilTheFrameEnds)
{
    ATestPawn* First = SpawnTestPawn(World, FVector::ZeroVector, 1);
    ATestPawn* Second = SpawnTestPawn(World, FVector(500.f, 0.f, 0.f), 2);
    AController* Controller = World.SpawnActor<AController>();
    World.SpawnActor<APlayerStart>();

    // Destroyed but not flushed, which is the state the two kinds of iteration below treat
    // differently.
    First->Destroy();
    Controller->Destroy();

    TArray<AActor*> Pawns;
    for (APawn* Pawn : TActorRange<APawn>(&World))
    {
        Pawns.Add(Pawn);
    }
    EXPECT_EQ(Pawns, (TArray<AActor*>{Second}));
    EXPECT_EQ(TActorRange<APlayerStart>(&World).begin() != TActorRange<APlayerStart>(&World).end(), true);

    TArray<bool> Stale;
    // This iterator walks the raw entries, so the caller has to test for stale ones. The first
    // pawn's entry is still there and keeps its position ahead of the second.
    for (FConstPawnIterator It = World.GetPawnIterator(); It; ++It)
    {
        Stale.Add(It->IsStale());
    }
    EXPECT_EQ(Stale, (TArray<bool>{true, false}));
    ASSERT_EQ(World.GetControllerList().Num(), 1);
    EXPECT_TRUE(World.GetControllerList()[0].IsStale());

    World.FlushDestroyedActors();
    ASSERT_EQ(World.GetPawnList().Num(), 1);
    EXPECT_EQ(World.GetPawnList()[0].Get(), Second);
    EXPECT_TRUE(World.GetControllerList().IsEmpty());
}

TEST_F(SpawnTest, IterationWalksClassesInSpawnOrderAndMeetsActorsSpawnedOnTheWay)
{
    // Two classes interleaved under a common base, and a third that gets its first actor mid-walk.
    World.SpawnActor<AIdleTicker>(FActorSpawnParameters{.Name = "a"});
    ABusyTicker* B = World.SpawnActor<ABusyTicker>(FActorSpawnParameters{.Name = "b"});
    AIdleTicker* C = World.SpawnActor<AIdleTicker>(FActorSpawnParameters{.Name = "c"});
    AIdleTicker* Gone = World.SpawnActor<AIdleTicker>(FActorSpawnParameters{.Name = "gone"});
    World.SpawnActor<ATestSphereActor>();
    ABusyTicker* D = World.SpawnActor<ABusyTicker>(FActorSpawnParameters{.Name = "d"});
    Gone->Destroy();

    TArray<FString> Met;
    for (TActorIterator<AIdleTicker> It(&World); It; ++It)
    {
        Met.Add(It->GetName());
        // Both spawns happen while the iterator is in use. The new busy ticker belongs to the walk
        // and must turn up at its end; the box is of an unrelated class and must not.
        if (*It == B)
        {
            World.SpawnActor<ABusyTicker>(FActorSpawnParameters{.Name = "late-busy"});
            World.SpawnActor<ATestBoxActor>();
        }
    }
    EXPECT_EQ(Met, (TArray<FString>{"a", "b", "c", "d", "late-busy"}));

    TArray<FString> Everything;
    for (AActor* Actor : TActorRange<AActor>(&World))
    {
        Everything.Add(Actor->GetClass()->GetName());
    }
    // These are a, b, c, the sphere, d, late-busy and the box; the destroyed actor is left out
    // even before the flush.
    EXPECT_EQ(Everything.Num(), 7);
    EXPECT_EQ(Everything.Last(), FString("ATestBoxActor"));

    // After the frame's end the destroyed actor is gone from every list, and the others keep their order.
    World.FlushDestroyedActors();
    EXPECT_EQ(World.GetNumActors(), 7);
    ASSERT_EQ(World.GetActorList().size(), 7u);
    // The flushed actor stood at index 3, behind c. Now c keeps index 2, the sphere moves up to 3
    // and d to 4.
    EXPECT_EQ(World.GetActorList()[2].get(), C);
    EXPECT_EQ(World.GetActorList()[4].get(), D);
    Met.Reset();
    for (AIdleTicker* Ticker : TActorRange<AIdleTicker>(&World))
    {
        Met.Add(Ticker->GetName());
    }
    EXPECT_EQ(Met, (TArray<FString>{"a", "b", "c", "d", "late-busy"}));
}

TEST_F(SpawnTest, SpawnAndDestroyAreAnnounced)
{
    TArray<FString> Events;
    // The returned number is the handle for taking this handler off again later.
    const int32 Spawned = World.AddOnActorSpawnedHandler(
        [&Events](AActor& Actor) {
            Events.Add("spawned " + Actor.GetName() + (Actor.HasActorBegunPlay() ? " playing" : " waiting"));
        });
    World.AddOnActorDestroyedHandler(
        [&Events](AActor& Actor)
        { Events.Add("destroyed " + Actor.GetName() + (Actor.IsPendingKill() ? " gone" : " readable")); });
    World.BeginPlay();
    ALifeActor* Actor = SpawnLife("x");
    Actor->Destroy();
    // The second call on an actor already destroyed must not announce it again.
    Actor->Destroy();
    World.RemoveActorHandler(Spawned);
    SpawnLife("y");
    // The spawn is announced before begin-play even in a playing world, and the destruction while
    // the actor is not yet marked as pending kill, so handlers can still read it. Nothing is
    // reported for y because the spawn handler was removed.
    EXPECT_EQ(Events, (TArray<FString>{"spawned x waiting", "destroyed x readable"}));
}
