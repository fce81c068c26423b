#include "ShipTestMatch.h"

#include "Framework/PlayerState.h"
#include "Net/RemoteCallLog.h"
#include "World/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

using namespace ShipTestMatch;

namespace
{
// A host with its own player and two clients, joined and flying.
class ShipMatchTest : public ::testing::Test
{
protected:
    explicit ShipMatchTest(const FNetConditions& Conditions = {})
        : Match(Settings(FMatchFixture::SeedFromEnvironment(11), 2, Conditions))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(Match.StepUntilJoined());
        Match.RunForSeconds(1.0);
        for (FGameInstance* Machine : Machines(Match))
        {
            ASSERT_NE(OwnShip(*Machine), nullptr) << Machine->GetMachine().GetName().ToUtf8();
        }
        std::cout << "seed " << Match.GetSeed() << "\n";
    }

    // What the server's clock is ahead of this machine's (both advance by the same frames).
    double ClockToServer(const FGameInstance& Machine) const
    {
        return static_cast<double>(Match.Host().GetWorld()->GetRealTimeSeconds()) -
               static_cast<double>(Machine.GetWorld()->GetRealTimeSeconds());
    }
    int32 PlayerIdOf(const FGameInstance& Machine) const
    {
        return OwnShip(Machine)->GetPlayerState()->PlayerId;
    }
    // The copy of Flyer's ship that Viewer has.
    AShipTestShip* SeenBy(const FGameInstance& Viewer, const FGameInstance& Flyer) const
    {
        const FString& Name = OwnShip(Flyer)->GetPlayerState()->PlayerName;
        return FindShip(Viewer, Name);
    }

    FMatchFixture Match;
};

// A circle of radius 2000 at one radian per second: 2000 units per second.
FVector Circle(double Time)
{
    return FVector(static_cast<float>(2000.0 * std::cos(Time)), static_cast<float>(2000.0 * std::sin(Time)),
                   1000.f);
}
} // namespace

TEST_F(ShipMatchTest, EveryShipIsRelayedThroughTheServerAndNeverTakesBackItsOwn)
{
    Match.RunForSeconds(0.5);
    const FGameInstance& Host = Match.Host();
    // The host sends its own samples straight out; a client's go up to the server, which relays them as
    // they came.
    int32 FromClients = 0;
    for (const FRemoteCallRecord& Record : Match.RemoteCalls(Host, "RPC_NotifyMovement"))
    {
        EXPECT_TRUE(Record.bFromNetwork);
        ++FromClients;
    }
    EXPECT_GT(FromClients, 0);
    for (FGameInstance* Flyer : Machines(Match))
    {
        for (FGameInstance* Viewer : Machines(Match))
        {
            const AShipTestShip* Ship = SeenBy(*Viewer, *Flyer);
            ASSERT_NE(Ship, nullptr);
            if (Viewer == Flyer)
            {
                EXPECT_EQ(Ship->GetMovementSampleCount(), 0) << "a ship takes back nothing of its own";
            }
            else
            {
                EXPECT_EQ(Ship->GetMovementSampleCount(), APlayerControllerNetwork::MaxMovementSamples);
            }
        }
    }
    // Every machine ran the relayed samples.
    for (FGameInstance* Machine : Machines(Match))
    {
        EXPECT_GT(Match.RemoteCalls(*Machine, "RPC_ReplicateMovement").Num(), 0);
    }
}

TEST_F(ShipMatchTest, ClientsKeepTheirClockOffsetAgainstTheServer)
{
    Match.RunForSeconds(2.0);
    const TArray<FRemoteCallRecord> Requests = Match.RemoteCalls(Match.Host(), "RPC_SyncTimeResquest");
    for (int32 Index = 0; Index < Match.NumClients(); ++Index)
    {
        const FGameInstance& Client = Match.Client(Index);
        const FString Name = OwnShip(Client)->GetName();
        TArray<double> Times;
        for (const FRemoteCallRecord& Record : Requests)
        {
            if (Record.ObjectName == Name)
            {
                EXPECT_TRUE(Record.bFromNetwork);
                Times.Add(Record.WorldTimeSeconds);
            }
        }
        ASSERT_GE(Times.Num(), 5);
        for (int32 Next = 1; Next < Times.Num(); ++Next)
        {
            EXPECT_GE(Times[Next] - Times[Next - 1], 0.5 - 1e-6);
        }
        // The offset is the server's time at the request's arrival less the request's send time: the
        // true offset plus the trip up (here the next frame).
        const float Offset = Match.On(Client, [] { return APlayerControllerNetwork::GetClockOffset(); });
        const double Expected = ClockToServer(Client) + FRuntimeClock::DefaultStepSeconds;
        EXPECT_NEAR(Offset, Expected, 1e-3) << "client " << Index;
        // Every request was answered, and only its own client heard the answer.
        EXPECT_EQ(Match.RemoteCalls(Client, "RPC_SyncTimeReply").Num(), Times.Num());
    }
    EXPECT_EQ(Match.RemoteCalls(Match.Host(), "RPC_SyncTimeReply").Num(), 0);
    EXPECT_EQ(Match.On(Match.Host(), [] { return APlayerControllerNetwork::GetClockOffset(); }), 0.f);
}

TEST_F(ShipMatchTest, ShotsReachTheServerInTheirShipsNameOnly)
{
    const FGameInstance& Host = Match.Host();
    const FGameInstance& Shooter = Match.Client(0);
    const int32 ShooterId = PlayerIdOf(Shooter);

    Match.On(Shooter, [&] { OwnShip(Shooter)->NotifyFire(FVector(0, 0, 0), FRotator(0, 0, 0), 1, -1); });
    // In another player's name: the server drops it.
    Match.On(
        Shooter, [&]
        { OwnShip(Shooter)->RPC_NotifyFire(FVector(0, 0, 0), FRotator(0, 0, 0), 1, -1, PlayerIdOf(Host)); });
    // On another player's ship: this client does not own it, nothing leaves.
    Match.On(Shooter,
             [&] { SeenBy(Shooter, Host)->RPC_NotifyFire(FVector(0, 0, 0), FRotator(0, 0, 0), 1, -1, 0); });
    Match.RunForSeconds(0.5);

    const TArray<FRemoteCallRecord> Received = Match.RemoteCalls(Host, "RPC_NotifyFire");
    ASSERT_EQ(Received.Num(), 2);
    EXPECT_TRUE(Received[0].bFromNetwork);
    EXPECT_EQ(Received[0].Args.Get<int32>("ownerId", -2), ShooterId);
    EXPECT_EQ(Received[1].Args.Get<int32>("ownerId", -2), PlayerIdOf(Host));
#if KAZ_DEVELOPMENT
    EXPECT_TRUE(
        Match.HasLogLine(Host, FString::Printf("APlayerControllerNetwork::RPC_NotifyFire ownerId %d is not "
                                               "this ship's player (%d)",
                                               PlayerIdOf(Host), ShooterId)));
#endif
    for (FGameInstance* Machine : Machines(Match))
    {
        const TArray<ABaseProjectile*> Live = Relay(*Machine)->GetLiveProjectiles();
        ASSERT_EQ(Live.Num(), 1) << Machine->GetMachine().GetName().ToUtf8();
        EXPECT_EQ(Live[0]->GetOwnerId(), ShooterId);
        EXPECT_EQ(Live[0]->m_ProjectileId, 0);
    }

    // The host's own shot needs no network hop: no fire call runs anywhere.
    Match.On(Host, [&] { OwnShip(Host)->NotifyFire(FVector(0, 0, 0), FRotator(0, 0, 0), 2, -1); });
    EXPECT_EQ(Relay(Host)->GetLiveProjectiles().Num(), 2) << "spawned at once on the server";
    Match.RunForSeconds(0.5);
    EXPECT_EQ(Match.RemoteCalls(Host, "RPC_NotifyFire").Num(), 2);
    for (FGameInstance* Machine : Machines(Match))
    {
        EXPECT_EQ(Relay(*Machine)->FindLiveProjectile(1)->GetOwnerId(), PlayerIdOf(Host));
    }
}

TEST_F(ShipMatchTest, AShipFiringFasterThanItsWeaponIsCutOffWhileAnHonestOnePlaysOn)
{
    FGameInstance& Host = Match.Host();
    FGameInstance& Flooder = Match.Client(0);
    FGameInstance& Honest = Match.Client(1);
    const int32 FlooderId = PlayerIdOf(Flooder);
    const int32 HonestId = PlayerIdOf(Honest);
    const FString FlooderName = OwnShip(Flooder)->GetPlayerState()->PlayerName;
    constexpr float Interval = 0.1f;
    for (FGameInstance* Machine : Machines(Match))
    {
        SeenBy(Host, *Machine)->FireIntervalSeconds = Interval;
    }

    // Three seconds: the honest ship fires at its weapon's pace (every sixth frame), the other 500
    // shots a frame.
    int32 HonestShots = 0;
    for (int32 Frame = 0; Frame < 180; ++Frame)
    {
        if (Frame % 6 == 0)
        {
            Match.On(Honest,
                     [&] { OwnShip(Honest)->NotifyFire(FVector::ZeroVector, FRotator::ZeroRotator, 2, -1); });
            ++HonestShots;
        }
        if (AShipTestShip* Ship = OwnShip(Flooder))
        {
            Match.On(Flooder,
                     [&]
                     {
                         for (int32 Shot = 0; Shot < 500; ++Shot)
                         {
                             Ship->NotifyFire(FVector::ZeroVector, FRotator::ZeroRotator, 2, -1);
                         }
                     });
        }
        Match.StepFrames(1);
    }
    Match.RunForSeconds(0.5);

    int32 FromFlooder = 0;
    int32 FromHonest = 0;
    for (ABaseProjectile* Projectile : Relay(Host)->GetLiveProjectiles())
    {
        FromFlooder += Projectile->GetOwnerId() == FlooderId;
        FromHonest += Projectile->GetOwnerId() == HonestId;
    }
    // Not one honest shot is lost; of the flood, no more than the weapon's pace and the jitter allowance
    // in the moments before the cut.
    EXPECT_EQ(FromHonest, HonestShots);
    EXPECT_LE(FromFlooder, static_cast<int32>(FFireRateLimit::JitterAllowanceSeconds / Interval) + 2);
    EXPECT_FALSE(Flooder.IsJoined());
    EXPECT_EQ(FindShip(Host, FlooderName), nullptr);
    EXPECT_TRUE(Honest.IsJoined());
    ASSERT_NE(SeenBy(Honest, Host), nullptr);
    EXPECT_EQ(Relay(Honest)->GetLiveProjectiles().Num(), Relay(Host)->GetLiveProjectiles().Num());
#if KAZ_DEVELOPMENT
    EXPECT_TRUE(Match.HasLogLine(
        Host, FString::Printf("APlayerControllerNetwork::RPC_NotifyFire player %d fires too fast (%d shots "
                              "dropped): disconnecting",
                              FlooderId, FFireRateLimit::FloodShots + 1)));
#endif
}

namespace
{
struct FDrawError
{
    double Max = 0.0;
    double Sum = 0.0;
    int32 Count = 0;
    void Add(double Error)
    {
        Max = std::max(Max, Error);
        Sum += Error;
        ++Count;
    }
    double Mean() const { return Count ? Sum / Count : 0.0; }
};

// Every machine flies its ship along the circle (each a quarter turn apart); every frame, every other
// machine's copy of it is compared with where the ship really was 75 ms earlier.
FDrawError MeasureDrawError(const FNetConditions& Conditions, uint32 Seed)
{
    FMatchFixture Match(Settings(FMatchFixture::SeedFromEnvironment(Seed), 2, Conditions));
    FDrawError Error;
    if (!Match.StepUntilJoined())
    {
        ADD_FAILURE() << "the clients did not join";
        return Error;
    }
    Match.RunForSeconds(1.0);
    const TArray<FGameInstance*> All = Machines(Match);
    const auto HostTime = [&] { return static_cast<double>(Match.Host().GetWorld()->GetRealTimeSeconds()); };
    for (int32 Index = 0; Index < All.Num(); ++Index)
    {
        const double Phase = Index * 1.5707963;
        const double ToServer =
            HostTime() - static_cast<double>(All[Index]->GetWorld()->GetRealTimeSeconds());
        OwnShip(*All[Index])->FlyAlong([Phase](double Time) { return Circle(Time + Phase); }, ToServer);
    }
    // Time for the clocks and the histories to settle.
    Match.RunForSeconds(1.0);
    for (int32 Frame = 0; Frame < 300; ++Frame)
    {
        Match.StepFrames(1);
        const double Truth = HostTime() - APlayerControllerNetwork::InterpolationDelaySeconds;
        for (int32 Flyer = 0; Flyer < All.Num(); ++Flyer)
        {
            const FString& Name = OwnShip(*All[Flyer])->GetPlayerState()->PlayerName;
            const FVector Really = Circle(Truth + Flyer * 1.5707963);
            for (const FGameInstance* Viewer : All)
            {
                if (Viewer != All[Flyer])
                {
                    Error.Add(FVector::Dist(FindShip(*Viewer, Name)->GetActorLocation(), Really));
                }
            }
        }
    }
    return Error;
}
} // namespace

TEST(ShipDrawErrorTest, RemoteShipsAreDrawnWhereTheyWere75MillisecondsEarlier)
{
    struct FCase
    {
        const char* Name;
        FNetConditions Conditions;
        double MaxError;
    };
    // At 2000 units per second one 60 Hz frame is 33 units of flight.
    const FCase Cases[] = {
        {"the fixture's default links", FNetConditions{}, 80.0},
        {"50 ms latency, 10 ms jitter", FNetConditions{.LatencySeconds = 0.05, .JitterSeconds = 0.01}, 250.0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FDrawError Error = MeasureDrawError(Case.Conditions, 5);
        std::cout << Case.Name << ": mean " << Error.Mean() << ", max " << Error.Max << " units over "
                  << Error.Count << " draws\n";
        EXPECT_GT(Error.Count, 0);
        EXPECT_LT(Error.Max, Case.MaxError);
    }
}

TEST(ShipRelayTest, AClientThatRecordsNothingHoldsTheSameHistoriesAsOneThatRecords)
{
    // Where no remote call is recorded a client reads each relayed sample straight into the history;
    // where calls are recorded the sample goes through the call's body. Two matches of one seed, flown
    // the same way, must leave every copy of every ship with the very same history.
    const uint32 Seed = FMatchFixture::SeedFromEnvironment(17);
    FMatchFixture Recording(Settings(Seed, 2));
    FMatchFixture Quiet(Settings(Seed, 2));
    for (int32 Index = 0; Index < Quiet.NumClients(); ++Index)
    {
        Quiet.On(Quiet.Client(Index), [] { FRemoteCallLog::SetCapacity(0); });
    }
    for (FMatchFixture* Match : {&Recording, &Quiet})
    {
        ASSERT_TRUE(Match->StepUntilJoined());
    }
    for (int32 Frame = 0; Frame < 90; ++Frame)
    {
        for (FMatchFixture* Match : {&Recording, &Quiet})
        {
            const TArray<FGameInstance*> All = Machines(*Match);
            for (int32 Index = 0; Index < All.Num(); ++Index)
            {
                const float Turn = static_cast<float>(Frame * (Index + 1));
                Match->On(*All[Index],
                          [&]
                          {
                              OwnShip(*All[Index])
                                  ->SetActorLocationAndRotation(FVector(10.f * Frame, 100.f * Index, 0.f),
                                                                FRotator(Turn * 0.5f, Turn, Turn * 0.25f));
                          });
            }
            Match->StepFrames(1);
        }
    }
    EXPECT_EQ(Quiet.RemoteCalls(Quiet.Client(0), "RPC_ReplicateMovement").Num(), 0);

    const TArray<FGameInstance*> Recorded = Machines(Recording);
    const TArray<FGameInstance*> Unrecorded = Machines(Quiet);
    for (int32 Viewer = 1; Viewer < Recorded.Num(); ++Viewer)
    {
        for (int32 Flyer = 0; Flyer < Recorded.Num(); ++Flyer)
        {
            SCOPED_TRACE(::testing::Message() << "client " << Viewer << " sees machine " << Flyer);
            if (Flyer == Viewer)
            {
                EXPECT_EQ(OwnShip(*Unrecorded[Viewer])->GetMovementSampleCount(), 0);
                continue;
            }
            const FString& Name = OwnShip(*Recorded[Flyer])->GetPlayerState()->PlayerName;
            const AShipTestShip* Expected = FindShip(*Recorded[Viewer], Name);
            const AShipTestShip* Actual = FindShip(*Unrecorded[Viewer], Name);
            ASSERT_NE(Expected, nullptr);
            ASSERT_NE(Actual, nullptr);
            ASSERT_EQ(Actual->GetMovementSampleCount(), APlayerControllerNetwork::MaxMovementSamples);
            ASSERT_EQ(Actual->GetMovementSampleCount(), Expected->GetMovementSampleCount());
            for (int32 Index = 0; Index < Expected->GetMovementSampleCount(); ++Index)
            {
                const MovementSample& Want = Expected->GetMovementSample(Index);
                const MovementSample& Got = Actual->GetMovementSample(Index);
                EXPECT_EQ(Got.time, Want.time) << "sample " << Index;
                EXPECT_EQ(Got.position, Want.position) << "sample " << Index;
                EXPECT_EQ(Got.rotation, Want.rotation) << "sample " << Index;
            }
            EXPECT_EQ(Actual->GetActorQuat(), Expected->GetActorQuat());
        }
    }
}
