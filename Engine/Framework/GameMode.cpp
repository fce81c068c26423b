/*
 * Runs a match on the server: it gathers player starts, logs players in, spawns their pawns and
 * steps the match through its states. A login spawns a controller and then a player state; the
 * pawn comes from RestartPlayer, called by PostLogin in a running match or by
 * HandleMatchHasStarted when the match begins. State changes pass through SetMatchState, which
 * stores the state, copies it to the game state and then runs the handler. Tick starts a waiting
 * match, while a separate one-second timer counts its time. The game state and the starts are held
 * weakly, so they are tested before use.
 */
#include "Framework/GameMode.h"

#include "Core/ConsoleManager.h"
#include "Core/Log.h"
#include "Core/MachineContext.h"
#include "Framework/GameState.h"
#include "Framework/HUD.h"
#include "Framework/Pawn.h"
#include "Framework/Player.h"
#include "Framework/PlayerController.h"
#include "Framework/PlayerStart.h"
#include "Framework/PlayerState.h"
#include "Net/NetDriver.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(AGameMode)

namespace
{
// Player ids are handed out by the server machine and never repeat while it runs, across maps too.
struct FPlayerIdCounter
{
    int32 Next = 1;
};
} // namespace

AGameMode::AGameMode()
{
    PrimaryActorTick.bCanEverTick = true;
    DefaultPawnClass = APawn::StaticClass();
    PlayerControllerClass = APlayerController::StaticClass();
    HUDClass = AHUD::StaticClass();
    PlayerStateClass = APlayerState::StaticClass();
    GameStateClass = AGameState::StaticClass();
}

void AGameMode::PostActorCreated()
{
    Super::PostActorCreated();
    UWorld* World = GetWorld();
    World->SetAuthGameMode(this);
    // Picks up the starts that entered the world before this game mode did; one that is already
    // being destroyed is passed over.
    for (const std::unique_ptr<AActor>& Actor : World->GetActorList())
    {
        if (auto* Start = Cast<APlayerStart>(Actor.get()); Start && !Start->IsPendingKill())
        {
            AddPlayerStart(Start);
        }
    }
}

// A start that is reported twice keeps its first place, so the order in which ChoosePlayerStart
// tries them does not change.
void AGameMode::AddPlayerStart(APlayerStart* Start)
{
    for (const TWeakObjectPtr<APlayerStart>& Known : PlayerStarts)
    {
        if (Known == Start)
        {
            return;
        }
    }
    PlayerStarts.Add(Start);
}

void AGameMode::BeginPlay()
{
    Super::BeginPlay();
    if (!bMatchTimerHeld)
    {
        StartMatchTimer();
    }
    RegisterConsoleCommands();
}

void AGameMode::StartMatchTimer()
{
    GetWorldTimerManager().SetTimer(MatchTimer, this, &AGameMode::OnOneSecond, 1.f, true);
}

void AGameMode::OnOneSecond()
{
    // The second is counted before OnMatchTimer runs, so an override reads the new time. Starting
    // a match does not restart the timer: a match that begins 0.3 s after one call has its first
    // second counted about 0.7 s later.
    if (AGameState* State = GameState.Get(); State && IsMatchInProgress())
    {
        ++State->ElapsedTime;
    }
    OnMatchTimer();
}

// May be called before play begins: the flag alone is then kept, and BeginPlay starts the timer or
// leaves it off accordingly. Repeating the current value returns early, so releasing twice does
// not restart a running second.
void AGameMode::SetMatchTimerHeld(bool bHeld)
{
    if (bHeld == bMatchTimerHeld)
    {
        return;
    }
    bMatchTimerHeld = bHeld;
    if (bHeld)
    {
        GetWorldTimerManager().ClearTimer(MatchTimer);
    }
    else if (HasActorBegunPlay())
    {
        StartMatchTimer();
    }
}

void AGameMode::Destroyed()
{
    // Gives up the world's slot only if this game mode still holds it, so that a successor already
    // set there stays.
    if (UWorld* World = GetWorld(); World && World->GetAuthGameMode() == this)
    {
        World->SetAuthGameMode(nullptr);
    }
    Super::Destroyed();
}

void AGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    (void)MapName;
    (void)ErrorMessage;
    OptionsString = Options;
}

void AGameMode::InitGameState()
{
    UClass* Class = GameStateClass ? GameStateClass.Get() : AGameState::StaticClass();
    FActorSpawnParameters Parameters;
    Parameters.bNoCollisionFail = true;
    Parameters.bNoFail = true;
    auto* NewGameState = GetWorld()->SpawnActor<AGameState>(Class, nullptr, nullptr, Parameters);
    if (!NewGameState)
    {
        KAZ_LOG("AGameMode::InitGameState cannot spawn the game state %s", Class->GetName());
        return;
    }
    GameState = NewGameState;
    NewGameState->AuthorityGameMode = this;
    // Brings the new game state level with the match at once; SetMatchState below forwards nothing
    // while GameState is empty, and later forwards changes only.
    NewGameState->SetMatchState(MatchState);
}

void AGameMode::StartPlay()
{
    // Acts from EnteringMap only, so a repeated call cannot send a running match back to waiting.
    if (MatchState == MatchState::EnteringMap)
    {
        SetMatchState(MatchState::WaitingToStart);
    }
}

void AGameMode::PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId,
                         FString& ErrorMessage)
{
    (void)Options;
    (void)Address;
    (void)UniqueId;
    (void)ErrorMessage;
}

APlayerController* AGameMode::Login(UPlayer* NewPlayer, const FString& Portal, const FString& Options,
                                    const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage)
{
    (void)Portal;
    (void)Options;
    (void)UniqueId;
    UWorld* World = GetWorld();
    UClass* ControllerClass =
        PlayerControllerClass ? PlayerControllerClass.Get() : APlayerController::StaticClass();
    FActorSpawnParameters Parameters;
    Parameters.bNoCollisionFail = true;
    Parameters.bNoFail = true;
    auto* Controller = World->SpawnActor<APlayerController>(ControllerClass, nullptr, nullptr, Parameters);
    if (!Controller)
    {
        ErrorMessage = FString::Printf("Cannot spawn the player controller %s", ControllerClass->GetName());
        return nullptr;
    }
    Controller->SetPlayer(NewPlayer);

    UClass* StateClass = PlayerStateClass ? PlayerStateClass.Get() : APlayerState::StaticClass();
    FActorSpawnParameters Owned = Parameters;
    Owned.Owner = Controller;
    auto* PlayerState = World->SpawnActor<APlayerState>(StateClass, nullptr, nullptr, Owned);
    if (!PlayerState)
    {
        ErrorMessage = FString::Printf("Cannot spawn the player state %s", StateClass->GetName());
        // The controller was spawned before the state failed, so it is removed here; a refused
        // login leaves no controller behind.
        Controller->Destroy();
        return nullptr;
    }
    // Takes the current number and then advances it: the first login gets id 1 and the next gets
    // 2. It comes after both spawns, so a login that fails uses up no id.
    PlayerState->PlayerId = FMachineContext::Current().GetLocal<FPlayerIdCounter>().Next++;
    Controller->PlayerState = PlayerState;
    FString DefaultName = FString::Printf("Player%i", PlayerState->PlayerId);
    if (NewPlayer)
    {
        // The first default name sticks to the player object: one that logged in with id 3 remains
        // "Player3" even if a later login gives it id 7. Without a player object the name follows
        // the new id.
        if (NewPlayer->DefaultName.IsEmpty())
        {
            NewPlayer->DefaultName = DefaultName;
        }
        DefaultName = NewPlayer->DefaultName;
    }
    // Not through the rename operation: the name a player asked for is remembered apart from its default.
    PlayerState->SetPlayerName(MakeDistinctName(DefaultName, PlayerState));
    // Set last, because GetNumPlayers and the pawn spawning at match start both go by this flag;
    // until then the half-built player is not counted.
    Controller->bLoggedIn = true;
    return Controller;
}

void AGameMode::PostLogin(APlayerController* NewPlayer)
{
    if (!NewPlayer)
    {
        return;
    }
    const UClass* Class = HUDClass ? HUDClass.Get() : AHUD::StaticClass();
    NewPlayer->ClientSetHUD(Class->GetName());
    // A player who joins before the match starts gets no pawn here; HandleMatchHasStarted spawns
    // it later.
    if (IsMatchInProgress() && !NewPlayer->GetPawn())
    {
        RestartPlayer(NewPlayer);
    }
}

// Clearing the flag takes the player out of GetNumPlayers at once, even while its controller is
// still in the world's list.
void AGameMode::Logout(AController* Exiting)
{
    if (auto* Controller = Cast<APlayerController>(Exiting))
    {
        Controller->bLoggedIn = false;
    }
}

void AGameMode::ChangeName(AController* Controller, const FString& NewName, bool bNameChange)
{
    (void)bNameChange;
    APlayerState* PlayerState = Controller ? Controller->PlayerState.Get() : nullptr;
    if (!PlayerState || NewName.IsEmpty())
    {
        return;
    }
    const auto* PlayerController = Cast<APlayerController>(Controller);
    UPlayer* Player = PlayerController ? PlayerController->GetPlayer() : nullptr;
    FString Given = NewName;
    // A player who asked for "Bob" and was given "Bob (2)" gets "Bob (2)" again on the same
    // request, even if "Bob" has become free. If someone else now holds it, or the request is new,
    // a distinct name is worked out afresh.
    if (Player && Player->AskedName == NewName && !Player->GivenName.IsEmpty() &&
        !IsNameTaken(Player->GivenName, PlayerState))
    {
        Given = Player->GivenName;
    }
    else
    {
        Given = MakeDistinctName(NewName, PlayerState);
    }
    if (Player)
    {
        // Both the request and the result are stored on the player object rather than the player
        // state, since a later login makes a new player state.
        Player->AskedName = NewName;
        Player->GivenName = Given;
    }
    PlayerState->SetPlayerName(Given);
}

FString AGameMode::MakeDistinctName(const FString& Name, const APlayerState* Self) const
{
    FString Given = Name;
    for (int32 Suffix = 2; IsNameTaken(Given, Self); ++Suffix)
    {
        // Built from the original name each time, so with "Bob" and "Bob (2)" taken the result is
        // "Bob (3)", not "Bob (2) (3)".
        Given = FString::Printf("%s (%i)", Name, Suffix);
    }
    return Given;
}

// Compares against the game state's player list, skipping Self so that a player's own name does
// not count against it. Without a game state there is no list, and every name reads as free.
bool AGameMode::IsNameTaken(const FString& Name, const APlayerState* Self) const
{
    const AGameState* State = GameState.Get();
    if (!State)
    {
        return false;
    }
    for (const APlayerState* Other : State->PlayerArray)
    {
        if (Other && Other != Self && !Other->IsPendingKill() && Other->PlayerName == Name)
        {
            return true;
        }
    }
    return false;
}

int32 AGameMode::GetNumPlayers() const
{
    int32 Count = 0;
    for (FConstControllerIterator It = GetWorld()->GetControllerIterator(); It; ++It)
    {
        const auto* Controller = Cast<APlayerController>(*It);
        if (Controller && Controller->bLoggedIn)
        {
            ++Count;
        }
    }
    return Count;
}

int32 AGameMode::GetNumPlayersLoading() const
{
    const FNetDriver* Driver = GetWorld()->GetNetDriver();
    // With no net driver, or one that is not a server's, there are no remote machines to wait for.
    if (!Driver || !Driver->IsServer())
    {
        return 0;
    }
    int32 Count = 0;
    for (const FNetConnection* Connection : Driver->GetConnections())
    {
        // Past PreLogin and told the map, and not logged in (yet, or again after a travel): every state
        // between a connection's opening and its login.
        const ENetConnectionState State = Connection->GetState();
        if (State != ENetConnectionState::Open && State != ENetConnectionState::Joined &&
            State != ENetConnectionState::Refused && State != ENetConnectionState::Closed)
        {
            ++Count;
        }
    }
    return Count;
}

// Stays true after the end: in WaitingPostMatch both this and HasMatchEnded hold, so use
// IsMatchInProgress to ask whether play is going on.
bool AGameMode::HasMatchStarted() const
{
    return MatchState != MatchState::EnteringMap && MatchState != MatchState::WaitingToStart;
}

bool AGameMode::HasMatchEnded() const
{
    return MatchState == MatchState::WaitingPostMatch || MatchState == MatchState::LeavingMap;
}

// The order matters: the member is stored first because OnMatchStateSet switches on it, and the
// game state is updated before the handler so that the handler sees both agree. Setting the
// current state again does nothing, so handlers run once per change.
void AGameMode::SetMatchState(MatchState::Type NewState)
{
    if (NewState == MatchState)
    {
        return;
    }
    KAZ_LOG("AGameMode::SetMatchState %s -> %s", MatchState::GetName(MatchState),
            MatchState::GetName(NewState));
    MatchState = NewState;
    if (AGameState* State = GameState.Get())
    {
        State->SetMatchState(NewState);
    }
    OnMatchStateSet();
}

void AGameMode::OnMatchStateSet()
{
    switch (MatchState)
    {
    case MatchState::WaitingToStart:
        HandleMatchIsWaitingToStart();
        break;
    case MatchState::InProgress:
        HandleMatchHasStarted();
        break;
    case MatchState::WaitingPostMatch:
        HandleMatchHasEnded();
        break;
    case MatchState::LeavingMap:
        HandleLeavingMap();
        break;
    case MatchState::EnteringMap:
        break;
    }
}

void AGameMode::StartMatch()
{
    if (MatchState == MatchState::WaitingToStart)
    {
        SetMatchState(MatchState::InProgress);
    }
}

void AGameMode::EndMatch()
{
    if (IsMatchInProgress())
    {
        SetMatchState(MatchState::WaitingPostMatch);
    }
}

void AGameMode::RestartGame()
{
    KAZ_LOG("AGameMode::RestartGame");
    // Only notes the request; the map stays up until the runtime collects it through
    // TakePendingTravel.
    PendingTravelUrl = "?Restart";
}

bool AGameMode::TakePendingTravel(FString& OutUrl)
{
    if (PendingTravelUrl.IsEmpty())
    {
        return false;
    }
    // Handing the request over also clears it, so one request leads to one travel; when there is
    // none, OutUrl is left untouched.
    OutUrl = PendingTravelUrl;
    PendingTravelUrl = FString();
    return true;
}

void AGameMode::StartToLeaveMap()
{
    SetMatchState(MatchState::LeavingMap);
}

// Tick asks this every frame while the match waits. Players still loading are not counted, so by
// default the first one logged in is enough to start.
bool AGameMode::ReadyToStartMatch()
{
    return !bDelayedStart && GetNumPlayers() > 0;
}

void AGameMode::HandleMatchHasStarted()
{
    if (AGameState* State = GameState.Get())
    {
        State->ElapsedTime = 0;
    }
    // Copied first: spawning pawns must not disturb the walk.
    const TArray<TWeakObjectPtr<AController>> Controllers = GetWorld()->GetControllerList();
    for (const TWeakObjectPtr<AController>& Entry : Controllers)
    {
        auto* Controller = Cast<APlayerController>(Entry);
        // Skips controllers that are not logged in, and those that already have a pawn. The copied
        // entries are weak, so a controller destroyed during the walk reads as null.
        if (Controller && Controller->bLoggedIn && !Controller->GetPawn())
        {
            RestartPlayer(Controller);
        }
    }
}

void AGameMode::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (MatchState == MatchState::WaitingToStart && ReadyToStartMatch())
    {
        StartMatch();
    }
}

// Takes the starts in list order. If the first is gone, the second blocked and the third free, the
// third is returned; if the third is blocked too, the second is, as the first one still alive.
AActor* AGameMode::ChoosePlayerStart(AController* Player)
{
    (void)Player;
    // The class's default object serves as the probe for the fit test, so no pawn has to be
    // spawned to try a place.
    const APawn* Fit = DefaultPawnClass.GetDefaultObject();
    APlayerStart* First = nullptr;
    for (const TWeakObjectPtr<APlayerStart>& Entry : PlayerStarts)
    {
        APlayerStart* Start = Entry.Get();
        if (!Start)
        {
            continue;
        }
        if (!Fit || !GetWorld()->EncroachingBlockingGeometry(Fit, Start->GetActorLocation(),
                                                             Start->GetActorRotation()))
        {
            return Start;
        }
        First = First ? First : Start;
    }
    return First;
}

// Does nothing for a player who still has a pawn, so a respawn needs the old pawn released first.
// When no start or pawn can be had, the player simply stays without one.
void AGameMode::RestartPlayer(AController* NewPlayer)
{
    if (!NewPlayer || NewPlayer->GetPawn())
    {
        return;
    }
    AActor* StartSpot = ChoosePlayerStart(NewPlayer);
    if (!StartSpot)
    {
        KAZ_LOG("AGameMode::RestartPlayer no start for %s", NewPlayer->GetName());
        return;
    }
    if (APawn* Pawn = SpawnDefaultPawnFor(NewPlayer, StartSpot))
    {
        NewPlayer->Possess(Pawn);
    }
}

APawn* AGameMode::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
    if (!DefaultPawnClass || !StartSpot)
    {
        KAZ_LOG("AGameMode::SpawnDefaultPawnFor no pawn class for %s",
                NewPlayer ? NewPlayer->GetName() : FString());
        return nullptr;
    }
    FActorSpawnParameters Parameters;
    Parameters.bNoCollisionFail = true;
    Parameters.Owner = NewPlayer;
    const FVector Location = StartSpot->GetActorLocation();
    const FRotator Rotation = StartSpot->GetActorRotation();
    return GetWorld()->SpawnActor<APawn>(DefaultPawnClass.Get(), Location, Rotation, Parameters);
}

// Only stores the command; BeginPlay registers the stored list once, so a command added after that
// does not reach the console.
void AGameMode::AddConsoleCommand(const FString& Name, std::function<void(AGameMode& Self)> Handler)
{
    ConsoleCommands.Add(FConsoleCommand{Name, std::move(Handler)});
}

void AGameMode::RegisterConsoleCommands()
{
    // The handler holds the game mode weakly: a command typed after the map is gone does nothing, and
    // the next map's game mode registers its own over it.
    const TWeakObjectPtr<AGameMode> Self(this);
    for (const FConsoleCommand& Command : ConsoleCommands)
    {
        // The lambda keeps its own copy of the handler, because the console may hold it longer
        // than this actor's command list lives.
        IConsoleManager::Get().RegisterConsoleCommand(
            Command.Name,
            [Self, Handler = Command.Handler](const TArray<FString>&)
            {
                if (AGameMode* GameMode = Self.Get())
                {
                    Handler(*GameMode);
                }
            },
            "A command of the server's game mode");
    }
}
