#include "GameModes/DeathMatch_GameMode.h"

#include "Core/Config.h"
#include "Core/DebugMessage.h"
#include "Core/Log.h"
#include "Framework/GameplayStatics.h"
#include "Framework/HUD.h"
#include "Framework/Pawn.h"
#include "GameModes/DeathMatch_GameState.h"
#include "GameModes/DeathMatch_PlayerController.h"
#include "GameModes/DefaultPlayerState.h"
#include "Object/ClassFinder.h"
#include "Session_Finder/Session_Manager.h"

#include <algorithm>
#include <limits>

KAZ_IMPLEMENT_CLASS(ADeathMatch_GameMode)

namespace
{
constexpr int32 MaxPlayerNameLength = 20;

void ShowProblem(const char* Text)
{
    DebugMessage(-1, 20.f, EDebugColor::Red, Text);
}

// Minutes to seconds without leaving the int32 range: a huge option gives the longest match, not a
// negative one.
int32 MinutesToSeconds(int32 Minutes)
{
    // Multiplied in 64 bits: 40000000 minutes make 2400000000 seconds, which does not fit an int32
    // and is clamped to 2147483647.
    const int64 Seconds = static_cast<int64>(Minutes) * 60;
    return static_cast<int32>(
        std::clamp<int64>(Seconds, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}
} // namespace

ADeathMatch_GameMode::ADeathMatch_GameMode()
{
    // Looked up once per process; later game modes (one per map) reuse the result.
    static TClassFinder<APawn> PawnFinder(
        "/Game/Props/Blueprints/KAZ_Original_Controller.KAZ_Original_Controller_C");
    static TClassFinder<APlayerController> ControllerFinder(
        "/Game/Props/Blueprints/KAZ_Player_Controller.KAZ_Player_Controller_C");
    static TClassFinder<AHUD> HUDFinder("Blueprint'/Game/Props/Blueprints/Hud/BP_HUD.BP_HUD_C'");
    DefaultPawnClass = PawnFinder.Class;
    PlayerControllerClass = ControllerFinder.Class;
    HUDClass = HUDFinder.Class;
    PlayerStateClass = ADefaultPlayerState::StaticClass();
    GameStateClass = ADeathMatch_GameState::StaticClass();
    bUseSeamlessTravel = true;
    bPauseable = false;
    // Keeps the match waiting after the map has loaded; HandleMatchIsWaitingToStart tests this
    // flag before it starts the warm-up clock.
    bDelayedStart = true;

    // Has to run before InitGame, which takes the values read here as the defaults for the URL
    // options.
    ReadConfiguredOptions();
    // The command goes through the same FinishMatch as the clock and the kill limit, so it does
    // nothing unless a match is running.
    AddConsoleCommand("FinishMatch", &ADeathMatch_GameMode::FinishMatch);
    KAZ_LOG("ADeathMatch_GameMode::ADeathMatch_GameMode Init Terminate");
}

void ADeathMatch_GameMode::ReadConfiguredOptions()
{
    const FConfigFile& Config = FConfig::GetGame();
    // The section is named after this class itself, not the object's own class, so a derived game
    // mode reads the same section.
    const FString Section = FConfig::GetClassSectionForClass(StaticClass()->GetName());
    // A key the section does not name keeps its default.
    const auto Read = [&](const char* Key, int32& Option) { Config.GetInt(Section, Key, Option); };
    Read("NumberMaxOfPlayers", NumberMaxOfPlayers);
    Read("WarmupTime", WarmupTime);
    Read("RoundTime", RoundTime);
    Read("TimeBetweenMatches", TimeBetweenMatches);
    Read("NumberMaxOfKills", NumberMaxOfKills);
    Read("KillScore", KillScore);
    Read("DeathScore", DeathScore);
}

void ADeathMatch_GameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    KAZ_LOG("ADeathMatch_GameMode::InitGame MapName = %s, Options = %s, ErrorMessage = %s", MapName, Options,
            ErrorMessage);
    Super::InitGame(MapName, Options, ErrorMessage);

    NumberMaxOfPlayers = UGameplayStatics::GetIntOption(Options, "Vavad_Players_Count", NumberMaxOfPlayers);
    // The URL option is in minutes and RoundTime in seconds, so the fallback is divided by 60
    // before the result is multiplied again. An option of 10 gives 600; without the option, 300
    // becomes 5 and then 300 again. The fallback passes through whole minutes, dropping any
    // remainder.
    RoundTime = MinutesToSeconds(UGameplayStatics::GetIntOption(Options, "Vavad_Game_Time", RoundTime / 60));
    NumberMaxOfKills = UGameplayStatics::GetIntOption(Options, "Vavad_Max_Frags", NumberMaxOfKills);

    KAZ_LOG("ADeathMatch_GameMode::InitGame Options = [NumberMaxOfPlayers = %i, RoundTime = %i, "
            "NumberMaxOfKills = %i]",
            NumberMaxOfPlayers, RoundTime, NumberMaxOfKills);
}

void ADeathMatch_GameMode::PreLogin(const FString& Options, const FString& Address,
                                    const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage)
{
    KAZ_LOG("ADeathMatch_GameMode::PreLogin Option = %s, Address = %s, ErrorMessage = %s", Options, Address,
            ErrorMessage);
    const auto* DeathMatchGameState = GetGameState<ADeathMatch_GameState>();
    if (DeathMatchGameState && DeathMatchGameState->HasMatchEnded())
    {
        ErrorMessage = "Match is over!";
        return;
    }
    // Players still loading the map hold their places: counting only those logged in let players who
    // joined together all pass, and once past the maximum the count never equalled it again.
    if (GetNumPlayers() + GetNumPlayersLoading() == NumberMaxOfPlayers)
    {
        ErrorMessage = "Match is full !";
        return;
    }
    Super::PreLogin(Options, Address, UniqueId, ErrorMessage);
}

APlayerController* ADeathMatch_GameMode::Login(UPlayer* NewPlayer, const FString& Portal,
                                               const FString& Options, const FUniqueNetIdRepl& UniqueId,
                                               FString& ErrorMessage)
{
    // The base class comes first because it supplies the controller and the player state that the
    // steps below mark. It may return null, hence the checks.
    APlayerController* Controller = Super::Login(NewPlayer, Portal, Options, UniqueId, ErrorMessage);
    ADefaultPlayerState* PlayerState =
        Controller ? Cast<ADefaultPlayerState>(Controller->PlayerState) : nullptr;
    if (PlayerState)
    {
        // Anywhere in the options, in any case: a plain text search, not an option lookup.
        if (Options.Contains("Vavad_Spectator", ESearchCase::IgnoreCase))
        {
            // Update passes over players with this mark, so the arena's rules, death and respawn
            // do not apply to them.
            PlayerState->m_IsSpectate = true;
            KAZ_LOG("ADeathMatch_GameMode::Login spectate true");
        }
        // Names are cut to their first 20 characters; a shorter one is kept whole.
        ChangeName(Controller, UGameplayStatics::ParseOption(Options, "Vavad_Name").Left(MaxPlayerNameLength),
                   false);
    }
    else
    {
        ShowProblem("ADeathMatch_GameMode::Login PlayerState == nullptr");
    }
    KAZ_LOG("ADeathMatch_GameMode::Login Option = %s, Portal = %s, ErrorMessage = %s, PlayerState = %p",
            Options, Portal, ErrorMessage, static_cast<const void*>(PlayerState));

    // The LAN announcement shows the count from its next beacon; nothing happens when not advertising.
    USession_Manager::Update_Advertiser(GetNumPlayers());
    // Returned even when the player state was missing: that case is reported on screen but does
    // not refuse the login.
    return Controller;
}

void ADeathMatch_GameMode::PostLogin(APlayerController* NewPlayer)
{
    KAZ_LOG("ADeathMatch_GameMode::PostLogin");
    Super::PostLogin(NewPlayer);
    // A player who joins during the warm-up is set up by the match start.
    if (!IsMatchInProgress())
    {
        return;
    }
    KAZ_LOG("ADeathMatch_GameMode::PostLogin IsMatchInProgress()");

    // The same two steps, in the same order, as HandleMatchHasStarted takes for the players
    // present at the start. Change them together, or late joiners will begin in a different state.
    if (auto* PlayerController = Cast<ADeathMatch_PlayerController>(NewPlayer))
    {
        PlayerController->RPC_GameStart();
        KAZ_LOG("ADeathMatch_GameMode::PostLogin RPC_GameStart()");
    }
    else
    {
        // Reached by a null controller and by one of another class alike.
        ShowProblem("ADeathMatch_GameMode::PostLogin NewPlayer == nullptr");
    }

    // Tested apart from the controller's class, so a player with another kind of controller still
    // has the state initialized.
    if (auto* PlayerState = NewPlayer ? Cast<ADefaultPlayerState>(NewPlayer->PlayerState) : nullptr)
    {
        PlayerState->Initialize();
        KAZ_LOG("ADeathMatch_GameMode::PostLogin PlayerState->Initialize()");
    }
    else
    {
        ShowProblem("ADeathMatch_GameMode::PostLogin NewPlayer->PlayerState() == nullptr");
    }
}

void ADeathMatch_GameMode::Logout(AController* Exiting)
{
    KAZ_LOG("ADeathMatch_GameMode::Logout");
    // Read before the base class handles the exit, so the log can still name the player who
    // leaves.
    if (const APlayerState* PlayerState = Exiting ? Exiting->PlayerState.Get() : nullptr)
    {
        KAZ_LOG("ADeathMatch_GameMode::Logout PlayerId = %i, PlayerName = %s", PlayerState->PlayerId,
                PlayerState->PlayerName);
    }
    // The LAN announcement keeps its count until the next login.
    Super::Logout(Exiting);
}
