/*
 * Runs a LAN match from the host's side: Start builds the machine, the bots and the listening
 * endpoint, StepFrame advances them and then examines the result, and Stop says goodbye and tears
 * them down. Joins and leaves are found by comparing the driver's connections with Roster after a
 * frame, and told through callbacks. Machine is what marks the session as running, and
 * HostEndpoint points into what it owns. Status, kick and finish requests act on that same machine
 * between frames.
 */
#include "Game/Lan/LanHostSession.h"

#include "Game/Lan/LocalAddresses.h"

#include "Core/Log.h"
#include "Framework/GameMode.h"
#include "Framework/PlayerController.h"
#include "GameModes/DeathMatch_GameState.h"
#include "GameModes/DefaultPlayerState.h"
#include "Session_Finder/Session_Manager.h"

#include <set>

FLanHostSession::FLanHostSession(FLanHostSettings InSettings) : Settings(std::move(InSettings)) {}

FLanHostSession::~FLanHostSession()
{
    Stop();
}

bool FLanHostSession::Start(std::string& OutError)
{
    // The machine doubles as the started flag, which is why each failure below resets it.
    if (Machine)
    {
        OutError = "the host has already started";
        return false;
    }
    if (const std::string Problem = Settings.Check(); !Problem.empty())
    {
        OutError = Problem;
        return false;
    }
    Machine = FLanMachine::Create(true, Settings.Seed, 0, Settings.TracePath, OnKill, OnMatchEnded, OutError);
    if (!Machine)
    {
        return false;
    }
    Bots = std::make_unique<FLanHostBots>(Settings.Bots, Settings.Seed);

    FEnetSettings Net;
    Net.TimeoutSeconds = Settings.TimeoutSeconds;
    // Room for every player that may try, the refused ones included (they are told why, then closed).
    Net.MaxConnections = Settings.MaxPlayers + 8;
    FString Error;
    std::unique_ptr<FEnetEndpoint> Endpoint = FEnetEndpoint::Listen(Settings.Port, Net, &Error);
    if (!Endpoint)
    {
        OutError = Error.ToUtf8();
        Machine.reset();
        return false;
    }
    // The port really bound, which the bots join and the log line shows.
    Port = Endpoint->GetLocalPort();
    auto Watched = std::make_unique<FLanHostEndpoint>(std::move(Endpoint));
    // The game takes ownership of the endpoint below, so this pointer must be cleared wherever the
    // machine is destroyed.
    HostEndpoint = Watched.get();
    FGameInstance& Game = Machine->GetGame();
    // OnRefused is looked up at each refusal, so it may still be set, or left empty, after Start.
    Game.OnRemoteRefused = [this](const FNetConnection& Connection, const FString& Text)
    {
        if (OnRefused)
        {
            OnRefused(WithoutPort(Connection.GetRemoteAddress()), Text);
        }
    };
    if (!Game.Host(Settings.GetUrl(), std::move(Watched), Error))
    {
        OutError = Error.ToUtf8();
        HostEndpoint = nullptr;
        Machine.reset();
        return false;
    }
    // The bots only send their requests here; the host answers them once StepFrame runs both
    // sides.
    if (!Bots->Join(Port, Settings.TimeoutSeconds, OutError))
    {
        Bots.reset();
        HostEndpoint = nullptr;
        Machine.reset();
        return false;
    }
    // A WaitPlayers of 0 or 1 opens no lobby. Above that the timer is held, so the warm-up cannot
    // run out before WatchLobby releases it.
    if (Settings.WaitPlayers > 1)
    {
        if (AGameMode* GameMode = Game.GetGameMode())
        {
            FMachineScope Scope(Machine->GetMachine().GetContext());
            GameMode->SetMatchTimerHeld(true);
            bLobbyOpen = true;
        }
    }
    if (Settings.bAdvertise)
    {
        // A failure to advertise does not fail the start; the flag stays false and Stop then
        // leaves the advertiser alone.
        bAdvertising =
            USession_Manager::Start_Advertiser(Settings.Name, GetPlayerCount(), Settings.MaxPlayers);
    }
    KAZ_LOG("FLanHostSession::Start %s on port %i", Settings.GetUrl(), static_cast<int32>(Port));
    return true;
}

// True asks for another frame. False means that there is no machine or world, or that the asked
// number of matches has been played and the wait for reloading players is over.
bool FLanHostSession::StepFrame()
{
    if (!Machine)
    {
        return false;
    }
    StepMachines();
    if (!Machine->GetGame().GetWorld())
    {
        return false;
    }
    // The frame just stepped sent the kicked players their reason.
    CloseKicked();
    WatchPlayers();
    WatchLobby();
    // Over once the last match's pause has run out, the map has been opened again, and every player has
    // loaded it and joined again (or had ReloadGraceSeconds to).
    const int32 Matches = Settings.Matches;
    FGameInstance& Game = Machine->GetGame();
    // With Matches at 2, the end of the second match brings GetMatchesEnded to 2 while the travel
    // count is still 1, so the host keeps running through the pause until the map is opened again.
    // Matches at 0 sets no limit.
    if (Matches == 0 || Machine->GetMatchesEnded() < Matches || Game.GetTravelCount() < Matches)
    {
        return true;
    }
    const double Now = Machine->GetRuntime().GetElapsedSeconds();
    // Stamped only on the first frame that gets here, so the grace period does not start again
    // with each frame.
    if (!ReloadedAt)
    {
        ReloadedAt = Now;
    }
    // Starts true, so a host without connections ends at once instead of waiting out the grace
    // period.
    bool bAllBack = true;
    for (const FNetConnection* Connection : Game.GetNetDriver()->GetConnections())
    {
        bAllBack = bAllBack && Connection->IsJoined();
    }
    return !bAllBack && Now - *ReloadedAt < ReloadGraceSeconds;
}

void FLanHostSession::Stop()
{
    // Withdrawn before the goodbyes, so the host is not advertised during the seconds they take.
    if (bAdvertising)
    {
        USession_Manager::Stop_Advertiser();
        bAdvertising = false;
    }
    if (Machine)
    {
        // Emptied without calling OnPlayerLeft, so a stop is not told as each player leaving.
        // Pending kicks can be dropped because CloseConnections closes every connection anyway.
        Roster.clear();
        KickedToClose.Reset();
        // The trace ends after the goodbyes, so that it holds everything the players were sent.
        CloseConnections();
        Machine->Finish();
        // The goodbye loop still steps the bots, so they may go only after it.
        Bots.reset();
        Machine.reset();
        HostEndpoint = nullptr;
    }
}

void FLanHostSession::CloseConnections()
{
    FNetDriver* Driver = Machine->GetGame().GetNetDriver();
    // With nobody connected there is no one to tell, and the wait below is skipped.
    if (!Driver || Driver->GetConnections().IsEmpty())
    {
        return;
    }
    {
        FMachineScope Scope(Machine->GetMachine().GetContext());
        for (const FNetConnection* Connection : Driver->GetConnections())
        {
            Driver->CloseConnection(Connection->GetId());
        }
    }
    // Each connection says goodbye once what was queued on it has gone out, which may take more than one
    // flush (a reload's world is large): keep the transport going a little while, so that every player
    // hears that the host left rather than waiting for the timeout.
    const double Until = Machine->GetRuntime().GetElapsedSeconds() + CloseSeconds;
    // Runs for the whole of CloseSeconds, even when the connections have closed sooner.
    while (Machine->GetRuntime().GetElapsedSeconds() < Until)
    {
        StepMachines();
    }
}

void FLanHostSession::StepMachines()
{
    Machine->StepFrame();
    if (Bots)
    {
        Bots->StepFrame();
    }
}

void FLanHostSession::WatchLobby()
{
    if (!bLobbyOpen)
    {
        return;
    }
    FGameInstance& Game = Machine->GetGame();
    AGameMode* GameMode = Game.GetGameMode();
    if (!GameMode)
    {
        return;
    }
    const int32 Present = CountPlayersIn();
    // The lobby also ends when the match has moved on by other means, such as FinishMatch or a map
    // change, so that the timer is not left held.
    const bool bStillWaiting =
        Game.GetTravelCount() == 0 && GameMode->GetMatchState() == MatchState::WaitingToStart;
    // Only a changed count is told: with WaitPlayers at 4, frames counting 2, 2 and 3 call
    // OnWaiting(3, 4) on the third and nothing on the second. This comes before the release, so
    // the count that fills the lobby is told too.
    if (bStillWaiting && Present != LobbyCountTold)
    {
        LobbyCountTold = Present;
        if (OnWaiting)
        {
            OnWaiting(Present, Settings.WaitPlayers);
        }
    }
    if (!bStillWaiting || Present >= Settings.WaitPlayers)
    {
        // Everyone is in: the warm-up runs from here as it always does.
        FMachineScope Scope(Machine->GetMachine().GetContext());
        GameMode->SetMatchTimerHeld(false);
        bLobbyOpen = false;
    }
}

// Counts from the game state's list, so the host's own player and the bots count towards
// WaitPlayers along with the guests; spectators do not.
int32 FLanHostSession::CountPlayersIn() const
{
    const AGameState* GameState = Machine->GetGame().GetGameState();
    int32 Count = 0;
    if (GameState)
    {
        for (const APlayerState* Player : GameState->PlayerArray)
        {
            const auto* State = Cast<ADefaultPlayerState>(Player);
            Count += State && !State->m_IsSpectate ? 1 : 0;
        }
    }
    return Count;
}

FLanHostPlayer FLanHostSession::DescribeRemote(const FNetConnection& Connection) const
{
    FLanHostPlayer Player;
    const auto* Controller = Cast<APlayerController>(Connection.GetPlayerController());
    const auto* State = Controller ? Cast<ADefaultPlayerState>(Controller->PlayerState.Get()) : nullptr;
    // Without a player state the record goes back unfilled; callers take a PlayerId below 0 as
    // nobody.
    if (!State)
    {
        return Player;
    }
    Player.PlayerId = State->PlayerId;
    Player.Name = State->PlayerName;
    Player.Address = WithoutPort(Connection.GetRemoteAddress());
    Player.RoundTripMs = HostEndpoint ? HostEndpoint->GetRoundTripMilliseconds(Connection.GetId()) : -1;
    Player.Kills = State->m_Kill;
    Player.Deaths = State->m_Death;
    Player.Score = State->Score;
    Player.bSpectator = State->m_IsSpectate;
    return Player;
}

void FLanHostSession::WatchPlayers()
{
    const FNetDriver* Driver = Machine->GetGame().GetNetDriver();
    if (!Driver)
    {
        return;
    }
    // Holds the connections that are not joined too. A player who is loading the map again is
    // skipped below but stays open here, so the roster keeps the last record and no leave is told.
    std::set<FConnectionId> Open;
    for (const FNetConnection* Connection : Driver->GetConnections())
    {
        Open.insert(Connection->GetId());
        if (!Connection->IsJoined())
        {
            continue;
        }
        FLanHostPlayer Player = DescribeRemote(*Connection);
        if (Player.PlayerId < 0)
        {
            continue;
        }
        // try_emplace leaves an existing entry as it is, so bKicked survives while the player's
        // record is refreshed each frame. The last refresh is what OnPlayerLeft receives once the
        // connection is gone.
        const auto [Entry, bNew] = Roster.try_emplace(Connection->GetId());
        Entry->second.Player = std::move(Player);
        if (bNew && OnPlayerJoined)
        {
            OnPlayerJoined(Entry->second.Player);
        }
    }
    for (auto Entry = Roster.begin(); Entry != Roster.end();)
    {
        if (Open.contains(Entry->first))
        {
            ++Entry;
            continue;
        }
        // Stands for every end that is neither a kick nor a timeout, including one with no reason
        // noted.
        ELanLeave How = ELanLeave::Left;
        // Asked first, because a connection closed from this side leaves no end reason to take.
        if (Entry->second.bKicked)
        {
            How = ELanLeave::Kicked;
        }
        else if (HostEndpoint && HostEndpoint->TakeEndReason(Entry->first) == EDisconnectReason::TimedOut)
        {
            How = ELanLeave::Dropped;
        }
        if (OnPlayerLeft)
        {
            OnPlayerLeft(Entry->second.Player, How);
        }
        Entry = Roster.erase(Entry);
    }
}

FLanHostStatus FLanHostSession::GetStatus() const
{
    FLanHostStatus Status;
    if (!Machine)
    {
        return Status;
    }
    const FGameInstance& Game = Machine->GetGame();
    const FNetDriver* Driver = Game.GetNetDriver();
    if (const auto* GameState = Cast<ADeathMatch_GameState>(Game.GetGameState()))
    {
        Status.State = GameState->GetMatchState();
        Status.RemainingSeconds = GameState->RemainingTime;
        for (const APlayerState* Player : GameState->PlayerArray)
        {
            const auto* State = Cast<ADefaultPlayerState>(Player);
            if (!State)
            {
                continue;
            }
            // A player without an owning connection is the host's own. Its address stays empty,
            // which is how the status table and Kick recognise it.
            const FNetConnection* Connection = Driver ? Driver->GetOwningConnection(State) : nullptr;
            if (Connection)
            {
                Status.Players.Add(DescribeRemote(*Connection));
                continue;
            }
            FLanHostPlayer Own;
            Own.PlayerId = State->PlayerId;
            Own.Name = State->PlayerName;
            Own.Kills = State->m_Kill;
            Own.Deaths = State->m_Death;
            Own.Score = State->Score;
            Own.bSpectator = State->m_IsSpectate;
            Status.Players.Add(Own);
        }
    }
    if (bLobbyOpen)
    {
        // Set only while the lobby is open, since its presence makes the status read as waiting.
        Status.Waiting = std::make_pair(CountPlayersIn(), Settings.WaitPlayers);
    }
    return Status;
}

bool FLanHostSession::FinishMatch()
{
    const AGameMode* GameMode = Machine ? Machine->GetGame().GetGameMode() : nullptr;
    // Checked here so that the command is not run during warm-up or after the match, and the
    // caller can say why nothing happened.
    if (!GameMode || !GameMode->IsMatchInProgress())
    {
        return false;
    }
    return Machine->GetGame().Exec("FinishMatch");
}

bool FLanHostSession::Kick(const FString& Who, FString& OutProblem)
{
    FNetDriver* Driver = Machine ? Machine->GetGame().GetNetDriver() : nullptr;
    if (!Driver)
    {
        OutProblem = "the host is not running";
        return false;
    }
    const std::string Text = Who.ToUtf8();
    const bool bNumber = !Text.empty() && Text.find_first_not_of("0123456789") == std::string::npos;
    // Nine digits at most, 999999999, fit an int32, while ten could overflow and make stoi throw.
    // Any other text gives -1 and can match by name only.
    const int32 Id = bNumber && Text.size() < 10 ? std::stoi(Text) : -1;
    for (FNetConnection* Connection : Driver->GetConnections())
    {
        const FLanHostPlayer Player = DescribeRemote(*Connection);
        // Connections with no player yet are skipped first, so an Id of -1 matches none of them. A
        // player named "12" is also found by "kick 12"; the first match in connection order is
        // taken.
        if (Player.PlayerId < 0 || (Player.PlayerId != Id && Player.Name != Who))
        {
            continue;
        }
        auto* Controller = Cast<APlayerController>(Connection->GetPlayerController());
        {
            FMachineScope Scope(Machine->GetMachine().GetContext());
            // Only queues the reason. The connection must stay open for one more frame to carry
            // it, so closing is left to CloseKicked.
            Controller->ClientWasKicked(FString(KickedText));
        }
        Roster[Connection->GetId()].bKicked = true;
        KickedToClose.Add(Connection->GetId());
        return true;
    }
    // Reached when no remote player matched; this pass only picks the message, telling the host's
    // own player from an unknown one.
    for (const FLanHostPlayer& Player : GetStatus().Players)
    {
        if (Player.Address.IsEmpty() && (Player.PlayerId == Id || Player.Name == Who))
        {
            OutProblem = "the host's own player cannot be kicked";
            return false;
        }
    }
    OutProblem = "no player " + Text + " (status lists them)";
    return false;
}

void FLanHostSession::CloseKicked()
{
    if (KickedToClose.IsEmpty())
    {
        return;
    }
    FNetDriver* Driver = Machine->GetGame().GetNetDriver();
    FMachineScope Scope(Machine->GetMachine().GetContext());
    // Ids are kept rather than pointers, so a connection that ended during the frame leaves
    // nothing dangling here.
    for (const FConnectionId Id : KickedToClose)
    {
        Driver->CloseConnection(Id);
    }
    KickedToClose.Reset();
}

int32 FLanHostSession::GetPlayerCount() const
{
    const AGameMode* GameMode = Machine ? Machine->GetGame().GetGameMode() : nullptr;
    return GameMode ? GameMode->GetNumPlayers() : 0;
}

int32 FLanHostSession::GetMatchesEnded() const
{
    // The machine keeps the count, so this reads 0 again after Stop.
    return Machine ? Machine->GetMatchesEnded() : 0;
}
