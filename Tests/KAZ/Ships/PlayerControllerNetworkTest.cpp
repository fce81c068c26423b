/*
 * Exercises the networked ship controller inside one in-process world: storing movement samples
 * and drawing between them, keeping the clock offset, firing, and a few accessors. Tests spawn
 * ships through the fixture, then either hand samples straight to the body of the movement call
 * and ask for a drawing, or advance the world and let the ship's tick do the work. Outgoing calls
 * are checked through the remote call log, and dropped or failed shots through the log and the
 * on-screen messages. The world acts as the server until a test switches its net mode to client,
 * which has to happen before a ship is flown locally.
 */
#include "Ships/PlayerControllerNetwork.h"

#include "KAZ/Combat/RelayTestClasses.h"

#include "Core/DebugMessage.h"
#include "Core/Log.h"
#include "Framework/GameState.h"
#include "Framework/Player.h"
#include "Framework/PlayerController.h"
#include "Framework/PlayerState.h"
#include "Net/RemoteCallLog.h"
#include "Support/WorldTestActors.h"
#include "World/SceneComponent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The using-declaration below makes InterpolateMovement callable from the tests, so they can draw
// at a chosen time without ticking the world.
class ATestShip : public APlayerControllerNetwork
{
    KAZ_DECLARE_CLASS(ATestShip, APlayerControllerNetwork)

public:
    ATestShip() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }
    using APlayerControllerNetwork::InterpolateMovement;
};

// Ships in one world, each test on a fresh machine.
class ShipTest : public ::testing::Test
{
protected:
    // The scope is entered here, before World is built, so the world and whatever a test does run
    // with Context as the current machine. Per-machine state such as the clock offset therefore
    // starts afresh in each test.
    ShipTest() : Scope(Context) {}

    void SetUp() override { World.BeginPlay(); }

    ATestShip* SpawnShip() { return World.SpawnActor<ATestShip>(); }
    APlayerState* SpawnPlayerState(int32 PlayerId)
    {
        auto* State = World.SpawnActor<APlayerState>();
        State->PlayerId = PlayerId;
        return State;
    }
    // This machine's player flies the ship.
    APlayerController* FlyLocally(ATestShip& Ship)
    {
        auto* Controller = World.SpawnActor<APlayerController>();
        // The branch reads the net mode now, so a test that wants a client must call SetNetMode
        // first. A client's controller is made local by its role, any other by being given a local
        // player.
        if (World.GetNetMode() == NM_Client)
        {
            Controller->Role = ROLE_AutonomousProxy;
        }
        else
        {
            Controller->SetPlayer(LocalPlayer.get());
        }
        Controller->Possess(&Ship);
        return Controller;
    }
    // Runs the world's frame up to this real time.
    void TickAt(float RealTime)
    {
        // AdvanceTime takes a step, not a point in time, so the target is turned into the
        // difference from the current clock. Calls within a test must use times that do not go
        // back.
        World.AdvanceTime(RealTime - World.GetRealTimeSeconds());
        World.TickActors();
    }

    // Declaration order matters: Scope is constructed from Context, and World needs both.
    // Destruction runs in reverse, so the world and its actors go while the local player and the
    // machine scope still exist.
    FMachineContext Context{"ship"};
    FMachineScope Scope;
    std::unique_ptr<UPlayer> LocalPlayer = UPlayer::MakeLocal();
    UWorld World;
};

struct FSample
{
    float Time;
    FVector Position;
    float Yaw;
};

// Calls the body directly, so nothing passes through the remote call log. The time comes first in
// FSample but last in the call, and the yaw is the middle component of the rotator.
void Receive(ATestShip& Ship, const FSample& Sample)
{
    Ship.RPC_ReplicateMovement_Implementation(Sample.Position, FRotator(0, Sample.Yaw, 0), Sample.Time);
}
} // namespace

KAZ_IMPLEMENT_CLASS(ATestShip)

TEST_F(ShipTest, Defaults)
{
    const ATestShip* Ship = SpawnShip();
    EXPECT_TRUE(Ship->PrimaryActorTick.bCanEverTick);
    EXPECT_FALSE(Ship->bReplicates);
    EXPECT_FALSE(Ship->bReplicateMovement);
    EXPECT_FALSE(Ship->bNetUseOwnerRelevancy);
    EXPECT_EQ(Ship->GetMovementSampleCount(), 0);
    // Starting half a second below zero lets a client ask for the server's time soon after the
    // clock starts: at 0.1 s the gap is already 0.1 + 0.5 = 0.6 s.
    EXPECT_EQ(Ship->GetLastSyncRequestTime(), -0.5f);
}

TEST_F(ShipTest, InterpolationBetweenReceivedSamples)
{
    struct FCase
    {
        const char* Name;
        TArray<FSample> Samples; // in arrival order
        float RenderTime;
        FVector ExpectedPosition;
        float ExpectedYaw;
    };
    const FVector A(0, 0, 0);
    const FVector B(100, 0, 0);
    const FVector C(100, 100, 0);
    // With samples at 1 and 2, render time 1.25 is a quarter of the way: x = 25, yaw = 22.5. Time
    // 0.5 gives a fraction of -0.5, hence x = -50 and yaw -45, while past the newest sample the
    // fraction stops at 1. Two samples with the same time leave no interval to divide by, so one
    // of them is used as it stands.
    const FCase Cases[] = {
        {"one sample, later", {{1, B, 30}}, 5.f, B, 30},
        {"one sample, earlier", {{1, B, 30}}, 0.f, B, 30},
        {"between two", {{1, A, 0}, {2, B, 90}}, 1.25f, {25, 0, 0}, 22.5f},
        {"on the newer", {{1, A, 0}, {2, B, 90}}, 2.f, B, 90},
        {"past the newest it stands still", {{1, A, 0}, {2, B, 90}}, 3.f, B, 90},
        {"before the oldest it runs backwards", {{1, A, 0}, {2, B, 90}}, 0.5f, {-50, 0, 0}, -45},
        {"the pair around the render time", {{1, A, 0}, {2, B, 0}, {3, C, 0}}, 2.5f, {100, 50, 0}, 0},
        {"equal times before them: the older", {{1, A, 0}, {1, B, 90}}, 0.5f, A, 0},
        {"equal times after them: the newer", {{1, A, 0}, {1, B, 90}}, 1.5f, B, 90},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        ATestShip* Ship = SpawnShip();
        for (const FSample& Sample : Case.Samples)
        {
            Receive(*Ship, Sample);
        }
        // InterpolateMovement takes the synchronized time and draws the delay earlier, so the
        // delay is added here to land on RenderTime. The round trip in floats is one reason for
        // the tolerances below.
        Ship->InterpolateMovement(Case.RenderTime + APlayerControllerNetwork::InterpolationDelaySeconds);
        EXPECT_TRUE(Ship->GetActorLocation().Equals(Case.ExpectedPosition, 0.01f))
            << Ship->GetActorLocation().ToString();
        EXPECT_NEAR(Ship->GetActorRotation().Yaw, Case.ExpectedYaw, 0.01f);
    }
}

TEST_F(ShipTest, EachFrameDrawsWhatAFreshShipWithTheSameSamplesWould)
{
    // One ship drawn frame after frame, render times repeating and moving on while samples arrive.
    const FSample Samples[] = {{1, FVector(0, 0, 0), 0},
                               {2, FVector(100, 0, 0), 90},
                               {3, FVector(100, 100, 0), 90},
                               {4, FVector(100, 100, 0), -60}};
    // The times repeat, jump past the newest sample and go back again, so anything the ship
    // remembers from its previous drawing would show up as a difference if it were reused wrongly.
    const float RenderTimes[] = {0.5f, 1.5f, 1.5f, 2.5f, 4.5f, 4.5f, 3.5f, 1.25f};
    ATestShip* Ship = SpawnShip();
    for (int32 Received = 1; Received <= 4; ++Received)
    {
        Receive(*Ship, Samples[Received - 1]);
        for (const float RenderTime : RenderTimes)
        {
            SCOPED_TRACE(::testing::Message() << Received << " samples, render time " << RenderTime);
            // A newly spawned ship has never been drawn, so its result depends on the samples
            // alone. It is the reference for the ship that has been drawn many times.
            ATestShip* Fresh = SpawnShip();
            for (int32 Index = 0; Index < Received; ++Index)
            {
                Receive(*Fresh, Samples[Index]);
            }
            const float Synchronized = RenderTime + APlayerControllerNetwork::InterpolationDelaySeconds;
            Ship->InterpolateMovement(Synchronized);
            Fresh->InterpolateMovement(Synchronized);
            // Exact equality is intended: both ships get the same inputs, so even a rounding
            // difference would mean that the earlier drawings had an influence.
            EXPECT_EQ(Ship->GetActorLocation(), Fresh->GetActorLocation());
            EXPECT_EQ(Ship->GetActorRotation(), Fresh->GetActorRotation());
            EXPECT_EQ(Ship->GetActorQuat(), Fresh->GetActorQuat());
        }
    }
}

// An empty history must leave the transform alone instead of moving the ship to some default
// position.
TEST_F(ShipTest, WithoutSamplesTheShipStaysWhereItIs)
{
    ATestShip* Ship = SpawnShip();
    Ship->SetActorLocation(FVector(5, 6, 7));
    TickAt(1.f);
    EXPECT_EQ(Ship->GetActorLocation(), FVector(5, 6, 7));
}

TEST_F(ShipTest, TickDrawsTheShip75MillisecondsBack)
{
    ATestShip* Ship = SpawnShip();
    Receive(*Ship, {1.f, FVector(0, 0, 0), 0});
    Receive(*Ship, {2.f, FVector(1000, 0, 0), 0});
    // 1.575 - 0.075 = 1.5, halfway between the two samples, so x = 500. At 1000 units per second
    // the tolerance of 0.1 allows a timing error of 0.1 ms.
    TickAt(1.575f);
    EXPECT_TRUE(Ship->GetActorLocation().Equals(FVector(500, 0, 0), 0.1f))
        << Ship->GetActorLocation().ToString();
}

TEST_F(ShipTest, HistoryKeepsTheSixtyNewest)
{
    ATestShip* Ship = SpawnShip();
    for (int32 Index = 1; Index <= 61; ++Index)
    {
        Receive(*Ship, {static_cast<float>(Index), FVector(static_cast<float>(Index), 0, 0), 0});
    }
    // Index 0 is the newest sample. Of the times 1 to 61 only the first is pushed out, so index 59
    // holds time 2.
    EXPECT_EQ(Ship->GetMovementSampleCount(), 60);
    EXPECT_EQ(Ship->GetMovementSample(0).time, 61.f);
    EXPECT_EQ(Ship->GetMovementSample(59).time, 2.f);
    EXPECT_EQ(Ship->GetMovementSample(59).position, FVector(2, 0, 0));
    EXPECT_TRUE(Ship->GetMovementSample(0).rotation.Equals(FQuat::Identity));
}

TEST_F(ShipTest, EachSampleHoldsItsOwnRotationAsAQuaternion)
{
    // Repeated rotations among changing ones, as a ship that turns now and then sends them.
    const FRotator Rotations[] = {FRotator(10, 20, 30), FRotator(10, 20, 30), FRotator(-5, 170, 0),
                                  FRotator(10, 20, 30), FRotator(10, 20, 30), FRotator(10, 20, 31)};
    ATestShip* Ship = SpawnShip();
    int32 Received = 0;
    for (const FRotator& Rotation : Rotations)
    {
        Ship->RPC_ReplicateMovement_Implementation(FVector::ZeroVector, Rotation,
                                                   static_cast<float>(++Received));
    }
    for (int32 Index = 0; Index < Received; ++Index)
    {
        SCOPED_TRACE(::testing::Message() << "sample " << Index);
        // Samples are read newest first while the array is in sending order, so the index is
        // mirrored: with six received, sample 0 matches Rotations[5]. Repeats on both sides of a
        // different rotation would expose a quaternion carried over from the wrong sample.
        EXPECT_EQ(Ship->GetMovementSample(Index).rotation, Rotations[Received - 1 - Index].Quaternion());
    }
}

TEST_F(ShipTest, TheMovementReceiverTakesExactlyTheCallsArgumentsIntoTheHistory)
{
    const FRemoteCallReceiver ReceiveOffTheWire =
        APlayerControllerNetwork::RPC_ReplicateMovement_Function().GetReceiver();
    ASSERT_NE(ReceiveOffTheWire, nullptr);
    const FVector Position(1.f, 2.f, 3.f);
    const FRotator Rotation(10.f, 20.f, 30.f);
    const float Time = 1.5f;
    struct FCase
    {
        const char* Name;
        int32 BytesCut;
        bool bByteTooMany;
        bool bTaken;
    };
    // The arguments take 28 bytes: three floats of position, three of rotation and one of time.
    // The cases thus hand over 28, 27, 29 and 0 bytes, and only the exact length may be accepted.
    const FCase Cases[] = {
        {"the arguments", 0, false, true},
        {"cut short", 1, false, false},
        {"a byte too many", 0, true, false},
        {"nothing", 28, false, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FNetWriter Writer;
        Writer.Write(Position);
        Writer.Write(Rotation);
        Writer.Write(Time);
        if (Case.bByteTooMany)
        {
            Writer.Write(uint8{0});
        }
        TArray<uint8> Bytes = Writer.TakeBytes();
        Bytes.SetNum(Bytes.Num() - Case.BytesCut);

        ATestShip* Ship = SpawnShip();
        FNetReader Reader(Bytes);
        EXPECT_EQ(ReceiveOffTheWire(*Ship, Reader), Case.bTaken);
        // A refused message must leave no partial sample behind. The assertion also ends the test
        // before GetMovementSample(0) could be called on an empty history.
        ASSERT_EQ(Ship->GetMovementSampleCount(), Case.bTaken ? 1 : 0);
        if (Case.bTaken)
        {
            // What the call's body stores.
            ATestShip* ThroughTheBody = SpawnShip();
            ThroughTheBody->RPC_ReplicateMovement_Implementation(Position, Rotation, Time);
            const MovementSample& Want = ThroughTheBody->GetMovementSample(0);
            EXPECT_EQ(Ship->GetMovementSample(0).time, Want.time);
            EXPECT_EQ(Ship->GetMovementSample(0).position, Want.position);
            EXPECT_EQ(Ship->GetMovementSample(0).rotation, Want.rotation);
        }
    }
}

TEST_F(ShipTest, LocallyFlownShipSendsItselfAndTakesNothingBack)
{
    ATestShip* Ship = SpawnShip();
    FlyLocally(*Ship);
    Ship->SetActorLocationAndRotation(FVector(10, 20, 30), FRotator(0, 45, 0));
    TickAt(0.25f);
    TickAt(0.5f);

    // On the server the sample goes straight out to every machine, once per frame, stamped with the
    // server's own clock.
    const TArray<FRemoteCallRecord> Sent = FRemoteCallLog::GetRecords("RPC_ReplicateMovement");
    ASSERT_EQ(Sent.Num(), 2);
    EXPECT_EQ(Sent[1].Args.Get<FVector>("position"), FVector(10, 20, 30));
    EXPECT_NEAR(Sent[1].Args.Get<FRotator>("rotation").Yaw, 45.f, 1e-3f);
    EXPECT_FLOAT_EQ(Sent[1].Args.Get<float>("time"), 0.5f);
    EXPECT_EQ(FRemoteCallLog::Count("RPC_SyncTimeResquest"), 0);
    // Its own samples came back to it and were ignored.
    EXPECT_EQ(Ship->GetMovementSampleCount(), 0);
    EXPECT_EQ(Ship->GetActorLocation(), FVector(10, 20, 30));
}

TEST_F(ShipTest, SynchronisedClock)
{
    ATestShip* Ship = SpawnShip();
    TickAt(2.f);
    APlayerControllerNetwork::SetClockOffset(5.f);
    // The offset is already 5, yet the server reads its own clock unchanged. Only after the switch
    // to client is it added: 2 + 5 = 7.
    EXPECT_EQ(Ship->GetSynchronizedTime(), 2.f);
    World.SetNetMode(NM_Client);
    EXPECT_EQ(Ship->GetSynchronizedTime(), 7.f);
}

TEST_F(ShipTest, ClientAsksTheServerClockAtMostEveryHalfSecond)
{
    World.SetNetMode(NM_Client);
    ATestShip* Ship = SpawnShip();
    Ship->Role = ROLE_AutonomousProxy;
    FlyLocally(*Ship);
    ASSERT_TRUE(Ship->IsLocallyControlled());

    struct FStep
    {
        float RealTime;
        float ExpectedLastRequest;
    };
    // A request needs a gap of more than half a second. At 0 the gap from -0.5 is exactly 0.5 and
    // nothing is sent; 0.1 sends; 0.6 is again exactly 0.5 after that and does not; 0.61 does, and
    // so does 1.2.
    const FStep Steps[] = {{0.f, -0.5f}, {0.1f, 0.1f},   {0.5f, 0.1f},
                           {0.6f, 0.1f}, {0.61f, 0.61f}, {1.2f, 1.2f}};
    for (const FStep& Step : Steps)
    {
        TickAt(Step.RealTime);
        EXPECT_FLOAT_EQ(Ship->GetLastSyncRequestTime(), Step.ExpectedLastRequest) << "at " << Step.RealTime;
    }
    // The reply is measured against the latest request.
    Ship->RPC_SyncTimeReply_Implementation(10.f);
    EXPECT_FLOAT_EQ(APlayerControllerNetwork::GetClockOffset(), 10.f - 1.2f);
    // Kept by the machine, for every ship and the next ones.
    EXPECT_FLOAT_EQ(SpawnShip()->GetSynchronizedTime(), 10.f);
}

TEST_F(ShipTest, ClockOffsetIsHeldPerMachine)
{
    APlayerControllerNetwork::SetClockOffset(3.f);
    FMachineContext Other("other");
    {
        // Makes the other machine current until the block ends; afterwards the first machine's
        // offset of 3 must be readable again.
        FMachineScope OtherScope(Other);
        EXPECT_EQ(APlayerControllerNetwork::GetClockOffset(), 0.f);
    }
    EXPECT_EQ(APlayerControllerNetwork::GetClockOffset(), 3.f);
}

TEST_F(ShipTest, FireOnTheServerSpawnsAtOnce)
{
    ARelayTestGameState* Relay = World.SpawnActor<ARelayTestGameState>();
    ATestShip* Ship = SpawnShip();

    Ship->NotifyFire(FVector(100, 0, 0), FRotator(0, 90, 0), 1, 4);
    EXPECT_TRUE(Relay->GetLiveProjectiles().IsEmpty()) << "no player state, no shot";

    Ship->SetPlayerState(SpawnPlayerState(7));
    Ship->NotifyFire(FVector(100, 0, 0), FRotator(0, 90, 0), 1, 4);
    const TArray<ABaseProjectile*> Live = Relay->GetLiveProjectiles();
    ASSERT_EQ(Live.Num(), 1);
    EXPECT_EQ(Live[0]->GetOwnerId(), 7);
    EXPECT_EQ(Live[0]->GetTargetId(), 4);
    EXPECT_TRUE(Live[0]->GetActorLocation().Equals(FVector(100, 0, 0), 1e-3f));
    // Yaw 90 faces along +Y, so the expected aim is a point 50000 units ahead of the muzzle and
    // 200 above it. That tilts the shot upwards by 200 / 50000 = 0.004, which the tolerance of
    // 1e-4 is fine enough to notice.
    const FVector Towards = (FVector(100, 50000, 200) - FVector(100, 0, 0)).GetSafeNormal();
    EXPECT_TRUE(Live[0]->GetActorForwardVector().Equals(Towards, 1e-4f));
    // No network hop: the fire call itself never went through the dispatch point.
    EXPECT_EQ(FRemoteCallLog::Count("RPC_NotifyFire"), 0);
    EXPECT_EQ(FRemoteCallLog::Count("RPC_SpawnProjectileOnClients"), 1);
}

TEST_F(ShipTest, FireInAnotherPlayersNameIsDropped)
{
    ARelayTestGameState* Relay = World.SpawnActor<ARelayTestGameState>();
    ATestShip* Ship = SpawnShip();
    // A ship without a player state counts as player -1, so the claimed owner 7 does not match.
    // Once the ship belongs to player 7, a claim of 8 is refused in the same way.
    Ship->RPC_NotifyFire_Implementation(FVector::ZeroVector, FRotator::ZeroRotator, 1, -1, 7);
    Ship->SetPlayerState(SpawnPlayerState(7));
    Ship->RPC_NotifyFire_Implementation(FVector::ZeroVector, FRotator::ZeroRotator, 1, -1, 8);
    EXPECT_TRUE(Relay->GetLiveProjectiles().IsEmpty());
    // Refused shots must not use up projectile ids either.
    EXPECT_EQ(Relay->GetNextProjectileId(), 0);
#if KAZ_DEVELOPMENT
    EXPECT_TRUE(
        FLog::HasLine("APlayerControllerNetwork::RPC_NotifyFire ownerId 7 is not this ship's player (-1)"));
    EXPECT_TRUE(
        FLog::HasLine("APlayerControllerNetwork::RPC_NotifyFire ownerId 8 is not this ship's player (7)"));
#else
    EXPECT_TRUE(FLog::GetLines().empty());
#endif
}

TEST_F(ShipTest, FireWithoutADeathmatchGameState)
{
    ATestShip* Ship = SpawnShip();
    Ship->SetPlayerState(SpawnPlayerState(7));
    Ship->NotifyFire(FVector::ZeroVector, FRotator::ZeroRotator, 1, -1);
    // The first shot finds no game state at all, the second finds one of a plain type that is not
    // the deathmatch one. Both must end in the same message and no crash.
    World.SpawnActor<AGameState>();
    Ship->NotifyFire(FVector::ZeroVector, FRotator::ZeroRotator, 1, -1);

    int32 Shown = 0;
    for (const FDebugLine& Line : FDebugMessages::GetLines())
    {
        EXPECT_EQ(Line.Text, FString("ADeathMatch_GameState is nullptr"));
        EXPECT_EQ(Line.Color, EDebugColor::Blue);
        EXPECT_EQ(Line.Seconds, 2.f);
        ++Shown;
    }
    // The loop would also pass with no messages, so the count is what proves that each of the two
    // shots reported once, and that builds without KAZ_DEVELOPMENT show nothing.
    EXPECT_EQ(Shown, KAZ_DEVELOPMENT ? 2 : 0);
}

TEST_F(ShipTest, PawnsLocationAndPlayerStateSetter)
{
    ATestShip* Ship = SpawnShip();
    Ship->SetActorLocation(FVector(1, 2, 3));
    World.SpawnActor<APawn>();
    SpawnTestPawn(World, FVector(4, 5, 6), std::nullopt)->Destroy();
    SpawnTestPawn(World, FVector(7, 8, 9), std::nullopt);
    // The ship itself is in the list, the destroyed pawn is not, and the order is that of
    // spawning. The pawn spawned without a position reports zero.
    EXPECT_EQ(Ship->GetPawnsLocation(), (TArray<FVector>{{1, 2, 3}, {0, 0, 0}, {7, 8, 9}}));

    APlayerState* State = SpawnPlayerState(3);
    Ship->SetPlayerState(State);
    // Setting null is ignored, so the player state given before stays in place.
    Ship->SetPlayerState(nullptr);
    EXPECT_EQ(Ship->GetPlayerState(), State);
}
