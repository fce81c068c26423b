/*
 * Checks when begin-overlap events and timers fire as a world is ticked by hand. Each test builds
 * its own UWorld, so nothing carries over between them. A counting actor logs the names its
 * sphere's overlap event delivers and also serves as the target of object-bound timers. Tests move
 * or destroy actors, tick, then read the logs, so the order of moves and ticks is part of what
 * they check.
 */
#include "Support/WorldTestActors.h"

#include <gtest/gtest.h>

namespace
{
// Counts the begin-overlaps its sphere reports, by the other actor's name.
class AOverlapCounter : public ATestSphereActor
{
    KAZ_DECLARE_CLASS(AOverlapCounter, ATestSphereActor)

public:
    AOverlapCounter() { Sphere->OnComponentBeginOverlap.AddDynamic(this, &AOverlapCounter::OnBeginOverlap); }
    void OnBeginOverlap(AActor* OtherActor, UPrimitiveComponent* OtherComp, int32 OtherBodyIndex,
                        bool bFromSweep, const FHitResult& SweepResult)
    {
        (void)OtherComp;
        (void)OtherBodyIndex;
        (void)bFromSweep;
        (void)SweepResult;
        // The name is stored as text before the other actor may be destroyed below, so the log
        // stays readable after that actor is gone.
        Began.Add(OtherActor ? OtherActor->GetName() : FString("None"));
        if (bDestroyOtherOnOverlap && OtherActor)
        {
            OtherActor->Destroy();
        }
    }
    void CountTimer() { ++TimerCalls; }
    TArray<FString> Began;
    bool bDestroyOtherOnOverlap = false;
    int32 TimerCalls = 0;
};

AOverlapCounter* SpawnCounter(UWorld& World, const char* Name, const FVector& Location)
{
    FActorSpawnParameters Parameters;
    Parameters.Name = Name;
    return World.SpawnActor<AOverlapCounter>(AOverlapCounter::StaticClass(), Location, FRotator::ZeroRotator,
                                             Parameters);
}
} // namespace

KAZ_IMPLEMENT_CLASS(AOverlapCounter)

TEST(BeginOverlapTest, FiresOnceWhenAnOverlapBegins)
{
    UWorld World;
    World.BeginPlay();
    AOverlapCounter* Pod = SpawnCounter(World, "pod", FVector::ZeroVector);
    AOverlapCounter* Ship = SpawnCounter(World, "ship", FVector(1000.f, 0.f, 0.f));
    // Silent stands 40 from Pod, the same distance at which Ship later triggers events. The empty
    // logs after the first tick therefore come from its disabled flag and not from a gap between
    // the spheres.
    AOverlapCounter* Silent = SpawnCounter(World, "silent", FVector(-40.f, 0.f, 0.f));
    Silent->Sphere->SetGenerateOverlapEvents(false);

    World.Tick(0.1f);
    EXPECT_TRUE(Pod->Began.IsEmpty());

    Ship->SetActorLocation(FVector(40.f, 0.f, 0.f));
    World.Tick(0.1f);
    // The second tick without movement must add nothing: an overlap that continues is not a new
    // one.
    World.Tick(0.1f);
    EXPECT_EQ(Pod->Began, (TArray<FString>{"ship"}));
    EXPECT_EQ(Ship->Began, (TArray<FString>{"pod"}));
    EXPECT_TRUE(Silent->Began.IsEmpty());

    // Apart, then together again: a new overlap, a new event.
    Ship->SetActorLocation(FVector(1000.f, 0.f, 0.f));
    // This tick while they are apart lets the overlap end before the next one begins.
    World.Tick(0.1f);
    Ship->SetActorLocation(FVector(40.f, 0.f, 0.f));
    World.Tick(0.1f);
    EXPECT_EQ(Pod->Began, (TArray<FString>{"ship", "ship"}));
}

TEST(BeginOverlapTest, AHandlerMayDestroyTheOtherActor)
{
    UWorld World;
    World.BeginPlay();
    AOverlapCounter* Pod = SpawnCounter(World, "pod", FVector::ZeroVector);
    Pod->bDestroyOtherOnOverlap = true;
    // Held weakly because Pod's handler destroys this actor during the tick; the pointer must read
    // as invalid once destroyed actors are flushed.
    const TWeakObjectPtr<AActor> Ship = SpawnCounter(World, "ship", FVector(40.f, 0.f, 0.f));
    World.Tick(0.1f);
    World.FlushDestroyedActors();
    EXPECT_EQ(Pod->Began, (TArray<FString>{"ship"}));
    EXPECT_FALSE(Ship.IsValid());
    // One more tick shows that the destroyed actor is not reported again.
    World.Tick(0.1f);
    EXPECT_EQ(Pod->Began.Num(), 1);
}

TEST(TimerTest, LoopingOnceAndClearedTimersOnTheWorldsTime)
{
    UWorld World;
    TArray<FString> Calls;
    FTimerManager& Timers = World.GetTimerManager();
    FTimerHandle Loop;
    FTimerHandle Once;
    FTimerHandle Cleared;
    Timers.SetTimer(
        Loop, [&] { Calls.Add(FString::Printf("loop@%.2f", World.GetTimeSeconds())); }, 1.f, true);
    Timers.SetTimer(
        Once, [&] { Calls.Add(FString::Printf("once@%.2f", World.GetTimeSeconds())); }, 1.f, false);
    Timers.SetTimer(
        Cleared, [&] { Calls.Add("cleared"); }, 0.5f, true);
    // Cleared before any tick, so its callback must never reach the log, and the handle itself is
    // reset too.
    Timers.ClearTimer(Cleared);
    EXPECT_FALSE(Cleared.IsValid());

    for (int32 Frame = 0; Frame < 10; ++Frame)
    {
        World.Tick(0.25f);
    }
    // Ten frames of 0.25 reach 2.5 seconds, and 0.25 is exact in binary, so the times carry no
    // rounding. Both timers fall due at 1.00 and run in the order they were set. The loop is next
    // due at 3.00, which leaves the 0.5 checked below.
    EXPECT_EQ(Calls, (TArray<FString>{"loop@1.00", "once@1.00", "loop@2.00"}));
    EXPECT_TRUE(Timers.IsTimerActive(Loop));
    EXPECT_FALSE(Timers.IsTimerActive(Once));
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Loop), 0.5f);

    // A long frame calls a looping timer once per period it passed.
    Calls.Reset();
    // Time goes from 2.5 to 5.0, passing the loop's due times 3, 4 and 5; the last one counts
    // although it falls exactly on the end of the frame.
    World.Tick(2.5f);
    EXPECT_EQ(Calls.Num(), 3);

    // A rate of zero clears.
    Timers.SetTimer(
        Loop, [&] { Calls.Add("never"); }, 0.f, true);
    EXPECT_FALSE(Timers.IsTimerActive(Loop));
}

TEST(TimerTest, ObjectTimersStopWithTheirObject)
{
    UWorld World;
    World.BeginPlay();
    AOverlapCounter* Owner = SpawnCounter(World, "owner", FVector::ZeroVector);
    const TWeakObjectPtr<AOverlapCounter> WeakOwner(Owner);
    FTimerHandle Handle;
    World.GetTimerManager().SetTimer(Handle, Owner, &AOverlapCounter::CountTimer, 0.1f, true);
    World.Tick(0.1f);
    EXPECT_EQ(Owner->TimerCalls, 1);

    Owner->Destroy();
    // Checked before any tick or flush: Destroy alone must already stop the object's timers.
    EXPECT_FALSE(World.GetTimerManager().IsTimerActive(Handle));
    World.Tick(0.1f);
    EXPECT_EQ(Owner->TimerCalls, 1);
}

TEST(TimerTest, AnObjectGoneWithoutDestroyIsSkipped)
{
    UWorld World;
    FTimerHandle Handle;
    int32 Calls = 0;
    {
        // A plain local that was never spawned: it ends with this scope, without a call to
        // Destroy, while a timer still refers to it.
        AOverlapCounter Free;
        World.GetTimerManager().SetTimer(Handle, &Free, &AOverlapCounter::CountTimer, 0.1f, true);
        // Setting the same handle again replaces the looping timer bound to Free. The new callback
        // does not use Free, so it must still run after the scope ends.
        World.GetTimerManager().SetTimer(
            Handle, [&Calls] { ++Calls; }, 0.1f, false);
        FTimerHandle Other;
        World.GetTimerManager().SetTimer(Other, &Free, &AOverlapCounter::CountTimer, 0.1f, true);
    }
    World.Tick(0.1f);
    EXPECT_EQ(Calls, 1);
    // Nothing is left: the one-shot timer has run, and the looping timer under Other was dropped
    // because its object is gone.
    EXPECT_EQ(World.GetTimerManager().GetNumActiveTimers(), 0);
}
