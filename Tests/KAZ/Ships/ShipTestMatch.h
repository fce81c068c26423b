#pragma once
// A match of ships for the multi-machine tests: the small test map played with AShipTestGameMode, whose
// players fly AShipTestShip and whose game state is the relay test's (projectiles that do nothing by
// themselves). The fixture gives each client's player the name of its options.

#include "KAZ/Combat/RelayTestClasses.h"
#include "Ships/PlayerControllerNetwork.h"
#include "Support/MatchFixture.h"
#include "Support/MatchTestMap.h"

#include <functional>

class USphereComponent;

// A replicated ship with a pawn body. A scripted pilot may fly it along a path of time.
class AShipTestShip : public APlayerControllerNetwork
{
    KAZ_DECLARE_CLASS(AShipTestShip, APlayerControllerNetwork)

public:
    AShipTestShip();
    void Tick(float DeltaSeconds) override;

    // Where the ship is at a time of the server's clock.
    using FPath = std::function<FVector(double ServerTime)>;
    // The machine that flies the ship follows Path before each frame's sample; ClockToServer turns its
    // world's real time into the server's (known to the test, not to the game).
    void FlyAlong(FPath InPath, double InClockToServer);

    // The weapons' interval for the server's rate check: 0, the default, checks nothing.
    float GetFireIntervalSeconds(int32) const override { return FireIntervalSeconds; }

    USphereComponent* Body = nullptr;
    float FireIntervalSeconds = 0.f;

private:
    FPath Path;
    double ClockToServer = 0.0;
};

class AShipTestGameMode : public AMatchTestGameMode
{
    KAZ_DECLARE_CLASS(AShipTestGameMode, AMatchTestGameMode)

public:
    AShipTestGameMode();
};

namespace ShipTestMatch
{
// The test map with AShipTestGameMode.
FString MapUrl();
FMatchFixtureSettings Settings(uint32 Seed, int32 Clients, const FNetConditions& Conditions = {});
// The ship of the player with this name as a machine sees it (null when it has none).
AShipTestShip* FindShip(const FGameInstance& Instance, const FString& PlayerName);
// The ship this machine's player flies.
AShipTestShip* OwnShip(const FGameInstance& Instance);
ARelayTestGameState* Relay(const FGameInstance& Instance);
// Every machine of the match: the host, then the clients.
TArray<FGameInstance*> Machines(const FMatchFixture& Match);
} // namespace ShipTestMatch
