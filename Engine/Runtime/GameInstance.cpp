/*
 * Opens, changes and closes the map of one machine and takes its players through login. Host and
 * ServerTravel both end in LoadServerMap, which builds the world and game mode and then logs in
 * the local player; a client's map loads come from the driver hooks that Join sets. Remote players
 * go through the same login steps as the local one, called from the driver's hooks. Hooks on the
 * machine run the driver each frame, and the public calls that change the world enter the
 * machine's scope themselves.
 */
#include "Runtime/GameInstance.h"

#include "Core/ConsoleManager.h"
#include "Core/Log.h"
#include "Framework/GameMode.h"
#include "Framework/GameState.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "Runtime/MapRegistry.h"

namespace
{
// The options of Relative laid over Base: Base's items of the same keys give way.
FString MergeOptions(const FString& Base, const FString& Relative)
{
    // Laying "?Name=b" over "?game=X?Name=a" drops the old Name and appends the new one:
    // "?game=X?Name=b".
    FString Merged = Base;
    const std::u16string& Units = Relative.GetUnits();
    size_t Start = 0;
    while (Start < Units.size())
    {
        // The search starts one past Start so that it skips the item's own '?'. "?a=1?b=2" gives
        // the items at 0 to 4 and 4 to 8.
        size_t End = Units.find(u'?', Start + 1);
        End = End == std::u16string::npos ? Units.size() : End;
        std::u16string Item = Units.substr(Start, End - Start);
        if (!Item.empty() && Item[0] == u'?')
        {
            Item.erase(0, 1);
        }
        // An item without '=' is all key, since substr then takes the whole text. This keeps a
        // second "?Restart" from piling up behind the first.
        const size_t Equals = Item.find(u'=');
        const FString Key(Item.substr(0, Equals));
        if (!Key.IsEmpty())
        {
            Merged = FTravelUrl::RemoveOption(Merged, Key);
        }
        Start = End;
    }
    return Merged + Relative;
}
} // namespace

FGameInstance::FGameInstance(FRuntime& InRuntime, FMachine& InMachine)
    : Runtime(InRuntime), Machine(InMachine)
{
    WireFrame();
}

FGameInstance::~FGameInstance()
{
    // The hooks capture this, so they must be gone before the instance is.
    Machine.Hooks = {};
    FMachineScope Scope(Machine.GetContext());
    // Reset here, the driver goes while the scope is open and the players still exist. Left to the
    // member destructors, it would go after both.
    Driver.reset();
}

void FGameInstance::WireFrame()
{
    Machine.Hooks.DeliverMessages = [this](FMachine&)
    {
        // Tested on each call because the hooks are wired in the constructor, before Host or Join
        // makes a driver, and a standalone server never has one.
        if (Driver)
        {
            Driver->ReceiveMessages(Runtime.GetElapsedSeconds());
        }
    };
    Machine.Hooks.Replicate = [this](FMachine&)
    {
        if (Driver)
        {
            Driver->Replicate();
        }
    };
    Machine.Hooks.Flush = [this](FMachine&) { EndOfFrame(); };
}

void FGameInstance::EndOfFrame()
{
    FString TravelUrl;
    AGameMode* GameMode = GetGameMode();
    if (GameMode && GameMode->TakePendingTravel(TravelUrl))
    {
        ServerTravel(TravelUrl);
    }
    if (Driver)
    {
        Driver->Flush(Runtime.GetElapsedSeconds());
    }
}

// ---------------------------------------------------------------------------------------------------
// Server

bool FGameInstance::Host(const FString& InUrl, std::unique_ptr<INetEndpoint> Endpoint, FString& OutError)
{
    FMachineScope Scope(Machine.GetContext());
    if (!Machine.IsServer())
    {
        OutError = "A client machine cannot host";
        return false;
    }
    // Without an endpoint there is no driver and the game runs standalone. The hooks are set
    // before the map loads.
    if (Endpoint)
    {
        Driver = FNetDriver::CreateServer(std::move(Endpoint));
        Driver->Hooks.PreLogin = [this](FNetConnection& Connection, const FString& Options)
        {
            FString Refusal = ScreenPlayer(Options, Connection.GetRemoteAddress());
            if (!Refusal.IsEmpty() && OnRemoteRefused)
            {
                OnRemoteRefused(Connection, Refusal);
            }
            // An empty text lets the player go on to Login.
            return Refusal;
        };
        Driver->Hooks.Login = [this](FNetConnection& Connection, const FString& Options,
                                     FString& OutLoginError) -> AActor*
        {
            AActor* Controller = LogInPlayer(GetRemotePlayer(Connection), Options, OutLoginError);
            if (!Controller && OnRemoteRefused)
            {
                OnRemoteRefused(Connection,
                                OutLoginError.IsEmpty() ? FString("Login failed") : OutLoginError);
            }
            return Controller;
        };
        Driver->Hooks.PostLogin = [this](FNetConnection& Connection)
        { FinishLogin(Cast<APlayerController>(Connection.GetPlayerController())); };
        Driver->Hooks.Logout = [this](FNetConnection& Connection)
        {
            if (AGameMode* GameMode = GetGameMode())
            {
                GameMode->Logout(Cast<AController>(Connection.GetPlayerController()));
            }
            // Erased after Logout, because Login was given a pointer to this player.
            RemotePlayers.erase(Connection.GetId());
        };
    }
    // Made once and kept across travels; each map load logs the same player in again.
    if (bHasLocalPlayer && !LocalPlayer)
    {
        LocalPlayer = UPlayer::MakeLocal();
    }
    return LoadServerMap(FTravelUrl::Parse(InUrl), OutError);
}

bool FGameInstance::LoadServerMap(const FTravelUrl& NewUrl, FString& OutError)
{
    const FMapDefinition* Map = FMapRegistry::Find(NewUrl.Map);
    if (!Map)
    {
        OutError = FString::Printf("Unknown map %s", NewUrl.Map);
        LastError = OutError;
        KAZ_LOG("FGameInstance::LoadServerMap %s", OutError);
        Machine.DestroyWorld();
        return false;
    }
    // The first class found wins: the one "game" names, then the map's default, then AGameMode. An
    // unknown name in the URL therefore falls back instead of failing the load.
    UClass* GameModeClass =
        FMapRegistry::FindGameModeClass(UGameplayStatics::ParseOption(NewUrl.Options, "game"));
    if (!GameModeClass)
    {
        GameModeClass = FMapRegistry::FindGameModeClass(Map->DefaultGameMode);
    }
    if (!GameModeClass)
    {
        GameModeClass = AGameMode::StaticClass();
    }

    UWorld& World = Machine.BuildWorld(Map->Builder, false);
    // Set only once the map is known, so a failed load keeps the old URL. It must precede
    // LogInLocalPlayer, which reads its options.
    Url = NewUrl;
    FActorSpawnParameters Parameters;
    Parameters.bNoCollisionFail = true;
    Parameters.bNoFail = true;
    auto* GameMode = World.SpawnActor<AGameMode>(GameModeClass, nullptr, nullptr, Parameters);
    FString InitError;
    GameMode->InitGame(NewUrl.Map, NewUrl.Options, InitError);
    // An InitGame error is only logged; the map still opens and the load returns true.
    if (!InitError.IsEmpty())
    {
        KAZ_LOG("FGameInstance::LoadServerMap InitGame: %s", InitError);
    }
    if (Driver)
    {
        // Bound before the game state exists: only the map's own actors are matched by name.
        Driver->SetMapUrl(NewUrl.ToString());
        Driver->SetWorld(&World);
    }
    GameMode->InitGameState();
    World.BeginPlay();
    GameMode->StartPlay();
    KAZ_LOG("FGameInstance::LoadServerMap %s with %s", NewUrl.ToString(), GameModeClass->GetName());
    // Comes last, so the player enters a game that has started. A refusal here is kept in
    // LastError and does not fail the load.
    LogInLocalPlayer();
    return true;
}

bool FGameInstance::ServerTravel(const FString& InUrl)
{
    FMachineScope Scope(Machine.GetContext());
    if (!Machine.IsServer())
    {
        return false;
    }
    FTravelUrl Next = FTravelUrl::Parse(InUrl);
    // No map in the URL means a relative one. From "/Game/Maps/Arena?game=X", "?Restart" leads to
    // "/Game/Maps/Arena?game=X?Restart".
    if (Next.Map.IsEmpty())
    {
        Next.Map = Url.Map;
        Next.Options = MergeOptions(Url.Options, Next.Options);
    }
    KAZ_LOG("FGameInstance::ServerTravel %s", Next.ToString());
    if (AGameMode* GameMode = GetGameMode())
    {
        // The old game mode must hear of the travel now, since LoadServerMap replaces its world.
        GameMode->StartToLeaveMap();
    }
    if (Driver)
    {
        Driver->ServerTravel(Next.ToString());
    }
    // Counts attempts: an unknown map raises it too. The text in Error is dropped here, but
    // LoadServerMap also keeps it in LastError.
    ++TravelCount;
    FString Error;
    return LoadServerMap(Next, Error);
}

FString FGameInstance::ScreenPlayer(const FString& Options, const FString& Address)
{
    FString Error;
    if (AGameMode* GameMode = GetGameMode())
    {
        // The address doubles as the player's unique id, here and in LogInPlayer.
        GameMode->PreLogin(Options, Address, FUniqueNetIdRepl{Address}, Error);
    }
    else
    {
        Error = "The server has no game";
    }
    return Error;
}

APlayerController* FGameInstance::LogInPlayer(UPlayer& Player, const FString& Options, FString& OutError)
{
    AGameMode* GameMode = GetGameMode();
    if (!GameMode)
    {
        OutError = "The server has no game";
        return nullptr;
    }
    APlayerController* Controller =
        GameMode->Login(&Player, FString(), Options, FUniqueNetIdRepl{Player.GetAddress()}, OutError);
    if (Controller && !OutError.IsEmpty())
    {
        // A login that answers with a text refuses the player, controller or not.
        GameMode->Logout(Controller);
        Controller->Destroy();
        Controller = nullptr;
    }
    return Controller;
}

void FGameInstance::FinishLogin(APlayerController* Controller)
{
    if (AGameMode* GameMode = GetGameMode(); GameMode && Controller)
    {
        GameMode->PostLogin(Controller);
    }
}

void FGameInstance::LogInLocalPlayer()
{
    if (!LocalPlayer)
    {
        return;
    }
    const FString& Options = Url.Options;
    FString Error = ScreenPlayer(Options, LocalPlayer->GetAddress());
    // Login runs only when screening gave no text, so Error still holds the PreLogin refusal
    // below.
    APlayerController* Controller = Error.IsEmpty() ? LogInPlayer(*LocalPlayer, Options, Error) : nullptr;
    if (!Controller)
    {
        LastError = Error;
        KAZ_LOG("FGameInstance::LogInLocalPlayer refused: %s", Error);
        return;
    }
    FinishLogin(Controller);
}

UPlayer& FGameInstance::GetRemotePlayer(const FNetConnection& Connection)
{
    // The lookup adds an empty slot for a new connection, filled just below. A later login on the
    // same connection reuses its player until Logout erases it.
    std::unique_ptr<UPlayer>& Player = RemotePlayers[Connection.GetId()];
    if (!Player)
    {
        Player = UPlayer::MakeRemote(Connection.GetId(), Connection.GetRemoteAddress());
    }
    return *Player;
}

// ---------------------------------------------------------------------------------------------------
// Client

void FGameInstance::Join(std::unique_ptr<INetEndpoint> Endpoint, const FString& Options)
{
    FMachineScope Scope(Machine.GetContext());
    Driver = FNetDriver::CreateClient(std::move(Endpoint), Options);
    // These hooks only store what to do; the map loads later, when the server's welcome arrives.
    Driver->Hooks.OnWelcome = [this](const FString& MapUrl) { LoadClientMap(MapUrl); };
    Driver->Hooks.OnTravel = [this](const FString& MapUrl)
    {
        ++TravelCount;
        LoadClientMap(MapUrl);
    };
    Driver->Hooks.OnRefused = [this](const FString& Text)
    {
        LastError = Text;
        KAZ_LOG("FGameInstance::Join refused: %s", Text);
    };
    Driver->Hooks.OnDisconnected = [this](EDisconnectReason Reason) { DisconnectReason = Reason; };
}

// Called from the driver's own hooks, so Driver is set here. It spawns no game mode, unlike the
// server's load.
void FGameInstance::LoadClientMap(const FString& MapUrl)
{
    const FTravelUrl NewUrl = FTravelUrl::Parse(MapUrl);
    const FMapDefinition* Map = FMapRegistry::Find(NewUrl.Map);
    if (!Map)
    {
        LastError = FString::Printf("Unknown map %s", NewUrl.Map);
        KAZ_LOG("FGameInstance::LoadClientMap %s", LastError);
        // The driver lets go of the world before it is destroyed.
        Driver->SetWorld(nullptr);
        Machine.DestroyWorld();
        return;
    }
    UWorld& World = Machine.BuildWorld(Map->Builder, false);
    Url = NewUrl;
    Driver->SetWorld(&World);
    World.BeginPlay();
    KAZ_LOG("FGameInstance::LoadClientMap %s", MapUrl);
}

void FGameInstance::Leave()
{
    FMachineScope Scope(Machine.GetContext());
    // The driver goes first, while its world still exists. Url and LastError keep their last
    // values.
    Driver.reset();
    Machine.DestroyWorld();
}

const FString& FGameInstance::GetRefusalText() const
{
    // A static empty string gives the returned reference something to point at when there is no
    // driver.
    static const FString None;
    return Driver ? Driver->GetRefusalText() : None;
}

// ---------------------------------------------------------------------------------------------------

AGameMode* FGameInstance::GetGameMode() const
{
    UWorld* World = GetWorld();
    return World ? World->GetAuthGameMode() : nullptr;
}

AGameState* FGameInstance::GetGameState() const
{
    UWorld* World = GetWorld();
    return World ? World->GetGameState() : nullptr;
}

APlayerController* FGameInstance::GetLocalPlayerController() const
{
    UWorld* World = GetWorld();
    return World ? World->GetFirstLocalPlayerController() : nullptr;
}

bool FGameInstance::Exec(const FString& Command)
{
    // Makes this machine the current one while the command runs, as the console manager is fetched
    // without naming a machine.
    FMachineScope Scope(Machine.GetContext());
    return IConsoleManager::Get().Exec(Command);
}
