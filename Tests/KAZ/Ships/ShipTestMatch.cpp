/*
 * Builds the pieces that ship matches on several machines share: a ship that can be flown by
 * script, a game mode that hands it to every player, and lookups that work on one machine's world
 * at a time. Settings puts the game mode into the map URL and names the clients; FindShip later
 * relies on those names to find the same player's ship on different machines.
 */
#include "ShipTestMatch.h"

#include "Framework/PlayerController.h"
#include "Framework/PlayerState.h"
#include "World/SphereComponent.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(AShipTestShip)
KAZ_IMPLEMENT_CLASS(AShipTestGameMode)

AShipTestShip::AShipTestShip()
{
    // The base class leaves replication off, and without it the other machines would get no copy
    // of the ship.
    bReplicates = true;
    Body = CreateDefaultSubobject<USphereComponent>("Body");
    Body->SetCollisionObjectType(ECC_Pawn);
    Body->SetSphereRadius(100.f);
    RootComponent = Body;
}

void AShipTestShip::FlyAlong(FPath InPath, double InClockToServer)
{
    Path = std::move(InPath);
    ClockToServer = InClockToServer;
}

void AShipTestShip::Tick(float DeltaSeconds)
{
    // Copies on other machines keep their received movement even when a path is set, because the
    // path moves the ship just where it is locally controlled.
    if (Path && IsLocallyControlled())
    {
        SetActorLocation(Path(static_cast<double>(GetWorld()->GetRealTimeSeconds()) + ClockToServer));
    }
    Super::Tick(DeltaSeconds);
}

AShipTestGameMode::AShipTestGameMode()
{
    DefaultPawnClass = AShipTestShip::StaticClass();
    GameStateClass = ARelayTestGameState::StaticClass();
}

namespace ShipTestMatch
{
FString MapUrl()
{
    return FString(MatchTestMap::Url) + "?game=AShipTestGameMode";
}

FMatchFixtureSettings Settings(uint32 Seed, int32 Clients, const FNetConditions& Conditions)
{
    FMatchFixtureSettings Result;
    Result.Seed = Seed;
    Result.MapUrl = MapUrl();
    Result.Conditions = Conditions;
    for (int32 Index = 0; Index < Clients; ++Index)
    {
        // Names count from 1: client index 0 plays as Client1.
        Result.ClientOptions.Add(FString::Printf("?Name=Client%i", Index + 1));
    }
    return Result;
}

AShipTestShip* FindShip(const FGameInstance& Instance, const FString& PlayerName)
{
    for (AShipTestShip* Ship : FMatchFixture::FindAll<AShipTestShip>(Instance))
    {
        // A ship without a player state is passed over, so the result can be null although the
        // ship exists.
        const APlayerState* State = Ship->GetPlayerState();
        if (State && State->PlayerName == PlayerName)
        {
            return Ship;
        }
    }
    return nullptr;
}

AShipTestShip* OwnShip(const FGameInstance& Instance)
{
    for (AShipTestShip* Ship : FMatchFixture::FindAll<AShipTestShip>(Instance))
    {
        if (Ship->IsLocallyControlled())
        {
            return Ship;
        }
    }
    return nullptr;
}

ARelayTestGameState* Relay(const FGameInstance& Instance)
{
    UWorld* World = Instance.GetWorld();
    return World ? World->GetGameState<ARelayTestGameState>() : nullptr;
}

TArray<FGameInstance*> Machines(const FMatchFixture& Match)
{
    // The host takes index 0, so client i is found at i + 1.
    TArray<FGameInstance*> Result{&Match.Host()};
    for (int32 Index = 0; Index < Match.NumClients(); ++Index)
    {
        Result.Add(&Match.Client(Index));
    }
    return Result;
}
} // namespace ShipTestMatch
