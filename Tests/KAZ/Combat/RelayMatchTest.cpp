/*
 * Fires shots on a host and checks that the host and its clients each end up with their own copies
 * under the same ids, and that later events reach the right one. A test calls the relay through
 * OnServer, runs the match for half a second so that the calls cross the simulated links, then
 * looks at each machine in turn. Copies are matched by id, because each machine spawns its own
 * actors. Script events are read per machine as well, so an event lost or doubled on one of them
 * shows up there.
 */
#include "KAZ/Ships/ShipTestMatch.h"

#include "Object/ScriptEventLog.h"
#include "World/World.h"

#include <gtest/gtest.h>

#include <map>

using namespace ShipTestMatch;

namespace
{
// The relay on a host with its own player and two clients, over links with latency and jitter.
class RelayMatchTest : public ::testing::Test
{
protected:
    // With a latency of 0.05 seconds and a jitter of 0.01, the half second the tests wait is many
    // times one crossing.
    RelayMatchTest()
        : Match(Settings(FMatchFixture::SeedFromEnvironment(23), 2,
                         FNetConditions{.LatencySeconds = 0.05, .JitterSeconds = 0.01}))
    {
    }

    // A fatal failure here keeps the test body from running on a match that is not complete.
    void SetUp() override { ASSERT_TRUE(Match.StepUntilJoined()); }

    // Runs a relay entry point on the server.
    template <typename F> void OnServer(F&& Call)
    {
        Match.On(Match.Host(), [&] { Call(*Relay(Match.Host())); });
    }
    // Well away from the ships, facing +X.
    static FTransform Muzzle() { return FTransform(FRotator(0, 0, 0), FVector(0, -5000, 3000)); }

    // The live copies on a machine, by id.
    static std::map<int32, ABaseProjectile*> ById(const FGameInstance& Machine)
    {
        std::map<int32, ABaseProjectile*> Result;
        for (ABaseProjectile* Projectile : Relay(Machine)->GetLiveProjectiles())
        {
            // Two copies with one id would share an entry, so a map of size 3 also proves that
            // three different ids are in use.
            Result[Projectile->m_ProjectileId] = Projectile;
        }
        return Result;
    }

    FMatchFixture Match;
};
} // namespace

TEST_F(RelayMatchTest, EveryMachineSpawnsEveryShotUnderTheSameIds)
{
    // The laser takes ids 0 and 1 and the gatling shot takes 2. The types -1 and 4 are refused and
    // take none, which leaves 3 as the next id.
    OnServer([](ARelayTestGameState& Relay) { Relay.SpawnProjectile(0, 3, -1, Muzzle()); });
    OnServer([](ARelayTestGameState& Relay) { Relay.SpawnProjectile(2, 3, 5, Muzzle()); });
    OnServer([](ARelayTestGameState& Relay) { Relay.SpawnProjectile(-1, 3, -1, Muzzle()); });
    OnServer([](ARelayTestGameState& Relay) { Relay.SpawnProjectile(4, 3, -1, Muzzle()); });
    EXPECT_EQ(Relay(Match.Host())->GetNextProjectileId(), 3);
    EXPECT_EQ(ById(Match.Host()).size(), 3u) << "the server's copies exist at once";
    Match.RunForSeconds(0.5);

    for (FGameInstance* Machine : Machines(Match))
    {
        SCOPED_TRACE(Machine->GetMachine().GetName().ToUtf8());
        // One call per accepted shot: the laser's two copies come from a single call, and the
        // refused types send nothing.
        EXPECT_EQ(Match.RemoteCalls(*Machine, "RPC_SpawnProjectileOnClients").Num(), 2);
        std::map<int32, ABaseProjectile*> Copies = ById(*Machine);
        ASSERT_EQ(Copies.size(), 3u);
        EXPECT_TRUE(Copies[0]->IsA<ARelayTestLaser>());
        // The two lasers start 300 to either side of the muzzle at y = -5000, hence -4700 and
        // -5300. The gatling shot starts at the muzzle itself.
        EXPECT_TRUE(Copies[0]->GetActorLocation().Equals(FVector(0, -4700, 3000), 1e-2f));
        EXPECT_TRUE(Copies[1]->IsA<ARelayTestLaser>());
        EXPECT_TRUE(Copies[1]->GetActorLocation().Equals(FVector(0, -5300, 3000), 1e-2f));
        EXPECT_TRUE(Copies[2]->IsA<ARelayTestGatling>());
        EXPECT_TRUE(Copies[2]->GetActorLocation().Equals(FVector(0, -5000, 3000), 1e-2f));
        EXPECT_EQ(Copies[2]->GetOwnerId(), 3);
        EXPECT_EQ(Copies[2]->GetTargetId(), 5);
        // Each machine's copies are its own.
        EXPECT_EQ(Copies[0]->Role, ROLE_Authority);
    }
}

TEST_F(RelayMatchTest, EventsReachTheCopyWithTheirIdOnEveryMachine)
{
    OnServer([](ARelayTestGameState& Relay) { Relay.SpawnProjectile(0, 3, 4, Muzzle()); });
    OnServer([](ARelayTestGameState& Relay) { Relay.SpawnProjectile(1, 3, 4, Muzzle()); });
    Match.RunForSeconds(0.5);
    std::map<const FGameInstance*, FString> DoomedName;
    for (FGameInstance* Machine : Machines(Match))
    {
        ASSERT_EQ(ById(*Machine).size(), 3u);
        // Copy 1 is destroyed before the checks, so its name is kept now to recognise its events
        // later. It is stored per machine, as the copies are separate objects.
        DoomedName[Machine] = ById(*Machine)[1]->GetName();
    }

    // Issued back to back: the spawn of a later shot, then events, then a destroy, in one ordered stream.
    OnServer(
        [](ARelayTestGameState& Relay)
        {
            // The launch for id 1 is sent before its destroy and must arrive; the impact for id 1
            // is sent after it and must not. Delivery in another order would break one of the two.
            // Id 99 was never given out and is ignored.
            Relay.ServerLaunchProjectileLerp(1, FVector(1, 2, 3), FVector(4, 5, 6));
            Relay.ServerLostProjectileTarget(2);
            Relay.ServerSpawnProjectileImpact(0, FVector(7, 8, 9), false);
            Relay.DestroyProjectile(1);
            Relay.ServerSpawnProjectileImpact(1, FVector(0, 0, 0), true);
            Relay.ServerLaunchProjectileLerp(99, FVector(0, 0, 0), FVector(0, 0, 0));
            Relay.DestroyProjectile(99);
        });
    Match.RunForSeconds(0.5);

    for (FGameInstance* Machine : Machines(Match))
    {
        SCOPED_TRACE(Machine->GetMachine().GetName().ToUtf8());
        std::map<int32, ABaseProjectile*> Copies = ById(*Machine);
        ASSERT_EQ(Copies.size(), 2u);

        const TArray<FScriptEventRecord> Launches = Match.ScriptEvents(*Machine, "LaunchLerpEvent");
        ASSERT_EQ(Launches.Num(), 1);
        EXPECT_EQ(Launches[0].ObjectName, DoomedName[Machine]);
        EXPECT_EQ(Launches[0].Args.Get<FVector>("_EndLocation"), FVector(4, 5, 6));

        // Only the copy named in the call loses its target; the laser fired at the same player
        // keeps it.
        EXPECT_EQ(Copies[2]->GetTargetId(), -1);
        EXPECT_EQ(Copies[0]->GetTargetId(), 4);

        const TArray<FScriptEventRecord> Impacts = Match.ScriptEvents(*Machine, "SpawnImpactEvent");
        ASSERT_EQ(Impacts.Num(), 1);
        EXPECT_EQ(Impacts[0].Object.Get(), Copies[0]);
        EXPECT_EQ(Impacts[0].Args.Get<FVector>("_Location"), FVector(7, 8, 9));
        // The fallback is true, so a missing argument fails the check instead of passing as false.
        EXPECT_FALSE(Impacts[0].Args.Get<bool>("_IsAsteroid", true));

        const TArray<FScriptEventRecord> Deaths = Match.ScriptEvents(*Machine, "OnDeathCallback");
        ASSERT_EQ(Deaths.Num(), 1);
        EXPECT_EQ(Deaths[0].ObjectName, DoomedName[Machine]);
    }
}

TEST_F(RelayMatchTest, ALateJoinerIgnoresTheShotsItNeverSaw)
{
    OnServer([](ARelayTestGameState& Relay) { Relay.SpawnProjectile(1, 3, -1, Muzzle()); });
    // Lets the first shot reach the machines already in the match before the late one is added.
    Match.RunForSeconds(0.5);
    const FGameInstance& Late = Match.AddClient("?Name=Late");
    ASSERT_TRUE(Match.StepUntilJoined());

    OnServer(
        [](ARelayTestGameState& Relay)
        {
            // Id 0 belongs to the shot fired before the late client joined, so that client has no
            // copy to raise the event on. The next shot gets id 1 and is spawned there too, so its
            // impact is the one the late client records.
            Relay.ServerSpawnProjectileImpact(0, FVector(1, 1, 1), true);
            Relay.SpawnProjectile(3, 3, -1, Muzzle());
            Relay.ServerSpawnProjectileImpact(1, FVector(2, 2, 2), true);
        });
    Match.RunForSeconds(0.5);
    const TArray<FScriptEventRecord> LateImpacts = Match.ScriptEvents(Late, "SpawnImpactEvent");
    ASSERT_EQ(LateImpacts.Num(), 1);
    EXPECT_EQ(LateImpacts[0].Args.Get<FVector>("_Location"), FVector(2, 2, 2));
    // The first client saw both shots and therefore records both impacts.
    EXPECT_EQ(Match.ScriptEvents(Match.Client(0), "SpawnImpactEvent").Num(), 2);
}
