/*
 * Builds a small match map in code and supplies the game mode that runs on it. Registration ties
 * the map's URL to the builder function and to the game mode by class name. URL options then steer
 * the mode: InitGame settles whether the start is delayed, PreLogin admits or refuses a player,
 * and Login records the options and sets the name. The match handlers call the engine's version
 * and then append to Events, giving tests an ordered record to read.
 */
#include "MatchTestMap.h"

#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "Framework/PlayerStart.h"
#include "Net/LifetimeProperty.h"
#include "Runtime/MapRegistry.h"
#include "World/World.h"
#include "WorldTestActors.h"

KAZ_IMPLEMENT_CLASS(AMatchTestMarker)
KAZ_IMPLEMENT_CLASS(AMatchTestGameMode)

const char* const MatchTestMap::Url = "/Test/Maps/Match";

namespace
{
void BuildMatchTestMap(UWorld& World)
{
    // Index 0 gives PlayerStart_1 tagged PS_01 at X = 0; index 3 gives PlayerStart_4 tagged PS_04
    // at X = 3000.
    for (int32 Index = 0; Index < 4; ++Index)
    {
        FActorSpawnParameters Parameters;
        Parameters.Name = FName(FString::Printf("PlayerStart_%i", Index + 1));
        const FVector Location(1000.f * static_cast<float>(Index), 0.f, 100.f);
        auto* Start = World.SpawnActor<APlayerStart>(APlayerStart::StaticClass(), Location,
                                                     FRotator(0.f, 90.f, 0.f), Parameters);
        Start->PlayerStartTag = FName(FString::Printf("PS_%02i", Index + 1));
    }
    FActorSpawnParameters Marker;
    Marker.Name = "Marker";
    World.SpawnActor<AMatchTestMarker>(Marker)->Level = 7;
}
} // namespace

// The game mode is given as text, so the compiler won't catch a renamed class here.
KAZ_REGISTER_MAP(MatchTestMap::Url, BuildMatchTestMap, "AMatchTestGameMode")

AMatchTestMarker::AMatchTestMarker()
{
    bReplicates = true;
}

void AMatchTestMarker::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AMatchTestMarker, Level);
}

AMatchTestGameMode::AMatchTestGameMode()
{
    DefaultPawnClass = ATestPawn::StaticClass();
    AddConsoleCommand("EndTheMatch", &AMatchTestGameMode::EndTheMatch);
}

void AMatchTestGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    Super::InitGame(MapName, Options, ErrorMessage);
    // Set after Super, so the URL option has the last word.
    bDelayedStart = UGameplayStatics::HasOption(Options, "Delayed");
}

void AMatchTestGameMode::PreLogin(const FString& Options, const FString& Address,
                                  const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage)
{
    const FString Refusal = UGameplayStatics::ParseOption(Options, "Refuse");
    // Refuse comes from the Options of this call, MaxPlayers from the mode's own OptionsString.
    // Zero or no MaxPlayers means no limit; with 2, a player arriving when two are in is refused.
    // A Refuse text wins over a full server, and Super is asked only when neither applies.
    const int32 MaxPlayers = UGameplayStatics::GetIntOption(OptionsString, "MaxPlayers", 0);
    if (!Refusal.IsEmpty())
    {
        ErrorMessage = Refusal;
    }
    else if (MaxPlayers > 0 && GetNumPlayers() >= MaxPlayers)
    {
        ErrorMessage = "Server full";
    }
    else
    {
        Super::PreLogin(Options, Address, UniqueId, ErrorMessage);
    }
}

APlayerController* AMatchTestGameMode::Login(UPlayer* NewPlayer, const FString& Portal,
                                             const FString& Options, const FUniqueNetIdRepl& UniqueId,
                                             FString& ErrorMessage)
{
    // Recorded before Super runs, so a login that Super turns down is listed too.
    LoginOptions.Add(Options);
    APlayerController* Controller = Super::Login(NewPlayer, Portal, Options, UniqueId, ErrorMessage);
    ChangeName(Controller, UGameplayStatics::ParseOption(Options, "Name"), false);
    return Controller;
}

void AMatchTestGameMode::Logout(AController* Exiting)
{
    ++Logouts;
    Super::Logout(Exiting);
}

void AMatchTestGameMode::OnMatchTimer()
{
    Events.Add("Timer");
}

void AMatchTestGameMode::HandleMatchIsWaitingToStart()
{
    // Super goes first, so an entry in Events means the engine's handling of that state has
    // returned.
    Super::HandleMatchIsWaitingToStart();
    Events.Add("WaitingToStart");
}

void AMatchTestGameMode::HandleMatchHasStarted()
{
    Super::HandleMatchHasStarted();
    Events.Add("InProgress");
}

void AMatchTestGameMode::HandleMatchHasEnded()
{
    Super::HandleMatchHasEnded();
    Events.Add("WaitingPostMatch");
}

void AMatchTestGameMode::HandleLeavingMap()
{
    Super::HandleLeavingMap();
    Events.Add("LeavingMap");
}
