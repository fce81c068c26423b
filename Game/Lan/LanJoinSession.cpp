/*
 * Finds a match or takes the address given, connects to it, and watches the connection until one
 * outcome is set. Start creates the machine and either connects or starts the auditor; StepFrame
 * then steps the machine and runs Search or WatchConnection after it. Every way out sets Outcome,
 * through End or Leave, and from then on StepFrame returns false. The auditor is static state
 * outside the session, so each path that leaves the search stops it.
 */
#include "Game/Lan/LanJoinSession.h"

#include "Core/Log.h"
#include "Framework/PlayerController.h"
#include "Framework/PlayerState.h"
#include "Game/Lan/LanServerChoice.h"
#include "Session_Finder/Session_Manager.h"

namespace
{
// Without a name to wait for, the list is read once it has had a whole beacon interval (2 s) to fill.
constexpr double FullListSeconds = 2.2;
constexpr int32 SortByName = 0;
constexpr int32 Ascending = 1;
} // namespace

FLanJoinSession::FLanJoinSession(FLanJoinSettings InSettings) : Settings(std::move(InSettings)) {}

FLanJoinSession::~FLanJoinSession()
{
    if (bSearching)
    {
        USession_Manager::Stop_Auditor();
    }
    if (Machine)
    {
        Machine->Finish();
    }
}

bool FLanJoinSession::Start(std::string& OutError)
{
    if (Machine)
    {
        OutError = "already started";
        return false;
    }
    // The callbacks go in by reference, so ones set after Start are still called.
    Machine = FLanMachine::Create(false, Settings.Seed, Settings.GetBotIndex(), Settings.TracePath, OnKill,
                                  OnMatchEnded, OutError);
    if (!Machine)
    {
        return false;
    }
    if (!Settings.Address.IsEmpty())
    {
        // A failed connection still returns true here: the reason is in the outcome, and the first
        // StepFrame returns false.
        Connect(Settings.Address, FString());
        return true;
    }
    // The menus' order: by name, ascending.
    USession_Manager::Set_Sorting_Mode(SortByName);
    // The order is only switched, so it is read back until it is ascending, whatever was set
    // before.
    while (USession_Manager::Get_Sorting_Order() != Ascending)
    {
        USession_Manager::Switch_Sorting_Order();
    }
    USession_Manager::Start_Auditor();
    bSearching = true;
    SearchStart = Machine->GetRuntime().GetElapsedSeconds();
    return true;
}

bool FLanJoinSession::StepFrame()
{
    if (!Machine || Outcome != ELanJoinOutcome::None)
    {
        return false;
    }
    Machine->StepFrame();
    if (bSearching)
    {
        Search();
    }
    else if (bConnected)
    {
        WatchConnection();
    }
    return Outcome == ELanJoinOutcome::None;
}

void FLanJoinSession::Search()
{
    const double Waited = Machine->GetRuntime().GetElapsedSeconds() - SearchStart;
    const bool bNamed = !Settings.MatchName.IsEmpty();
    // A named match is looked for every frame; without a name the list is read from 2.2 s on. With
    // SearchSeconds at 1, the last test still gives the list one read before NotFound.
    if (bNamed || Waited >= FullListSeconds || Waited >= Settings.SearchSeconds)
    {
        if (const std::optional<Server_Info> Chosen =
                ChooseServer(USession_Manager::Get_Servers(), Settings.MatchName))
        {
            USession_Manager::Stop_Auditor();
            bSearching = false;
            Connect(Chosen->Address, Chosen->Name);
            return;
        }
    }
    if (Waited >= Settings.SearchSeconds)
    {
        USession_Manager::Stop_Auditor();
        bSearching = false;
        End(ELanJoinOutcome::NotFound,
            bNamed ? FString::Printf("No match named \"%s\" on the local network", Settings.MatchName)
                   : FString("No match on the local network"));
    }
}

void FLanJoinSession::Connect(const FString& Address, const FString& Name)
{
    Target = FString::Printf("%s:%i", Address, static_cast<int32>(Settings.Port));
    if (OnJoining)
    {
        OnJoining(Address, Name);
    }
    FEnetSettings Net;
    Net.TimeoutSeconds = Settings.TimeoutSeconds;
    FString Error;
    std::unique_ptr<FEnetEndpoint> Endpoint = FEnetEndpoint::Connect(Address, Settings.Port, Net, &Error);
    if (!Endpoint)
    {
        End(ELanJoinOutcome::Unreachable, FString::Printf("Cannot join %s: %s", Target, Error));
        return;
    }
    KAZ_LOG("FLanJoinSession::Connect %s with %s", Target, Settings.GetOptions());
    Machine->GetGame().Join(std::move(Endpoint), Settings.GetOptions());
    bConnected = true;
}

void FLanJoinSession::TellJoined()
{
    const APlayerController* Controller = Machine->GetGame().GetLocalPlayerController();
    const APlayerState* State = Controller ? Controller->PlayerState.Get() : nullptr;
    // The login can be seen before the player's record arrives; bToldJoined stays false, so the
    // next frame tries again.
    if (!State || State->PlayerName.IsEmpty())
    {
        return;
    }
    bToldJoined = true;
    if (OnJoined)
    {
        OnJoined(State->PlayerName, State->PlayerId);
    }
}

void FLanJoinSession::WatchConnection()
{
    FGameInstance& Game = Machine->GetGame();
    // Joining is told first, so that a frame which also ends the session reports both in order.
    if (!bToldJoined && Game.IsJoined())
    {
        TellJoined();
    }
    // A refusal is tested before the disconnect reason, or a refused player whose connection also
    // closed would be told that the host left.
    if (Game.WasRefused())
    {
        End(ELanJoinOutcome::Refused, Game.GetRefusalText());
        return;
    }
    switch (Game.GetDisconnectReason())
    {
    case EDisconnectReason::None:
        return;
    case EDisconnectReason::ConnectFailed:
        End(ELanJoinOutcome::Unreachable, FString::Printf("No match answers at %s", Target));
        return;
    case EDisconnectReason::Closed:
    {
        // The kick reason is read in this machine's context, and a closed connection without one
        // means the host left.
        FMachineScope Scope(Machine->GetMachine().GetContext());
        const FString& Kicked = APlayerController::GetKickReason();
        if (!Kicked.IsEmpty())
        {
            End(ELanJoinOutcome::Kicked, Kicked);
            return;
        }
        End(ELanJoinOutcome::HostLeft, HostLeftText);
        return;
    }
    case EDisconnectReason::TimedOut:
        End(ELanJoinOutcome::HostLost, FString::Printf("%s%g s).", HostLostText, Settings.TimeoutSeconds));
        return;
    }
}

void FLanJoinSession::Leave()
{
    if (bSearching)
    {
        USession_Manager::Stop_Auditor();
        bSearching = false;
    }
    if (Machine)
    {
        // The trace's summary is written before leaving, while the world still holds the scores.
        Machine->Finish();
        Machine->GetGame().Leave();
    }
    // An outcome already reached stays, so leaving after a refusal still exits with 1.
    if (Outcome == ELanJoinOutcome::None)
    {
        Outcome = ELanJoinOutcome::Left;
    }
}

void FLanJoinSession::End(ELanJoinOutcome NewOutcome, FString Text)
{
    Outcome = NewOutcome;
    OutcomeText = std::move(Text);
    KAZ_LOG("FLanJoinSession::End %s", OutcomeText);
    if (Machine)
    {
        Machine->Finish();
    }
}

int FLanJoinSession::GetExitStatus() const
{
    return Outcome == ELanJoinOutcome::HostLeft || Outcome == ELanJoinOutcome::Left ? 0 : 1;
}

bool FLanJoinSession::IsJoined() const
{
    return Machine && Machine->GetGame().IsJoined();
}
