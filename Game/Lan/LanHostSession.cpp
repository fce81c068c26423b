#include "Game/Lan/LanHostSession.h"

#include "Core/Log.h"
#include "Framework/GameMode.h"
#include "Session_Finder/Session_Manager.h"

FLanHostSession::FLanHostSession(FLanHostSettings InSettings) : Settings(std::move(InSettings)) {}

FLanHostSession::~FLanHostSession()
{
    Stop();
}

bool FLanHostSession::Start(std::string& OutError)
{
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
    Port = Endpoint->GetLocalPort();
    if (!Machine->GetGame().Host(Settings.GetUrl(), std::move(Endpoint), Error))
    {
        OutError = Error.ToUtf8();
        Machine.reset();
        return false;
    }
    if (!Bots->Join(Port, Settings.TimeoutSeconds, OutError))
    {
        Bots.reset();
        Machine.reset();
        return false;
    }
    if (Settings.bAdvertise)
    {
        bAdvertising =
            USession_Manager::Start_Advertiser(Settings.Name, GetPlayerCount(), Settings.MaxPlayers);
    }
    KAZ_LOG("FLanHostSession::Start %s on port %i", Settings.GetUrl(), static_cast<int32>(Port));
    return true;
}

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
    // Over once the last match's pause has run out, the map has been opened again, and every player has
    // loaded it and joined again (or had ReloadGraceSeconds to).
    const int32 Matches = Settings.Matches;
    FGameInstance& Game = Machine->GetGame();
    if (Matches == 0 || Machine->GetMatchesEnded() < Matches || Game.GetTravelCount() < Matches)
    {
        return true;
    }
    const double Now = Machine->GetRuntime().GetElapsedSeconds();
    if (!ReloadedAt)
    {
        ReloadedAt = Now;
    }
    bool bAllBack = true;
    for (const FNetConnection* Connection : Game.GetNetDriver()->GetConnections())
    {
        bAllBack = bAllBack && Connection->IsJoined();
    }
    return !bAllBack && Now - *ReloadedAt < ReloadGraceSeconds;
}

void FLanHostSession::Stop()
{
    if (bAdvertising)
    {
        USession_Manager::Stop_Advertiser();
        bAdvertising = false;
    }
    if (Machine)
    {
        // The trace ends after the goodbyes, so that it holds everything the players were sent.
        CloseConnections();
        Machine->Finish();
        Bots.reset();
        Machine.reset();
    }
}

void FLanHostSession::CloseConnections()
{
    FNetDriver* Driver = Machine->GetGame().GetNetDriver();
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

int32 FLanHostSession::GetPlayerCount() const
{
    const AGameMode* GameMode = Machine ? Machine->GetGame().GetGameMode() : nullptr;
    return GameMode ? GameMode->GetNumPlayers() : 0;
}

int32 FLanHostSession::GetMatchesEnded() const
{
    return Machine ? Machine->GetMatchesEnded() : 0;
}
