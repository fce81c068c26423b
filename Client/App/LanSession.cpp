/*
 * Forwards the window's calls to a LAN host or a LAN guest: the constructor used makes exactly one
 * of Host and Join, and the methods branch on which one is set. Start prepares the machine, then
 * each Advance hands it the stored controls and steps it. Kills and match ends come back through
 * callbacks into the lists of the base class.
 */
#include "Client/App/LanSession.h"

#include "Content/Bots/BotSettings.h"
#include "Content/Controllers/KAZ_Player_Controller.h"
#include "Core/DebugMessage.h"
#include "Game/Match/KillFeed.h"

#include <chrono>

FLanSession::FLanSession(const FLanHostSettings& Settings, bool bInAutopilot)
    : Host(std::make_unique<FLanHostSession>(Settings)), bAutopilot(bInAutopilot)
{
    Host->OnKill = [this](const FKillFeedEntry& Entry) { AddFeedLine(FormatKillFeedLine(Entry)); };
    Host->OnMatchEnded = [this](int32, const FScoreboard& Board) { MatchEnds.push_back(Board.ToText()); };
}

FLanSession::FLanSession(const FLanJoinSettings& Settings, bool bInAutopilot)
    : Join(std::make_unique<FLanJoinSession>(Settings)), bAutopilot(bInAutopilot)
{
    Join->OnKill = [this](const FKillFeedEntry& Entry) { AddFeedLine(FormatKillFeedLine(Entry)); };
    Join->OnMatchEnded = [this](int32, const FScoreboard& Board) { MatchEnds.push_back(Board.ToText()); };
    Join->OnJoining = [this](const FString& Address, const FString& Name)
    {
        AddFeedLine("Joining " +
                    (Name.IsEmpty() ? Address.ToUtf8() : Name.ToUtf8() + " at " + Address.ToUtf8()));
    };
}

FLanSession::~FLanSession()
{
    // Leave may have stopped the host already, so Stop has to bear a second call.
    if (Host)
    {
        Host->Stop();
    }
}

FLanMachine* FLanSession::GetLanMachine() const
{
    return Host ? Host->GetMachine() : Join->GetMachine();
}

bool FLanSession::Start(std::string& OutError)
{
    if (!(Host ? Host->Start(OutError) : Join->Start(OutError)))
    {
        return false;
    }
    if (FLanMachine* Machine = GetLanMachine())
    {
        // The debug capacity and the bot switch are set for the machine in scope, so both lines
        // must stay under it.
        FMachineScope Scope(Machine->GetMachine().GetContext());
        FDebugMessages::SetCapacity(ShownDebugLineCapacity);
        // The person flies; the machine's bot stands down before its first frame.
        GetBotSettings().bEnabled = bAutopilot;
    }
    return true;
}

bool FLanSession::Advance(double WallSeconds, int32 LockstepFrames)
{
    (void)WallSeconds;
    // The wall time is not needed because the machine paces itself: one frame per call, or exactly
    // LockstepFrames of them while the game goes on.
    const int32 Frames = LockstepFrames > 0 ? LockstepFrames : 1;
    bool bGoing = true;
    for (int32 Frame = 0; Frame < Frames && bGoing; ++Frame)
    {
        // Looked up anew for each frame, since there may be no controller yet; under autopilot the
        // person's controls are not passed on.
        if (AKAZ_Player_Controller* Person = bAutopilot ? nullptr : GetPerson())
        {
            Person->SetControls(Controls);
        }
        bGoing = Host ? Host->StepFrame() : Join->StepFrame();
        ++FramesStepped;
    }
    return bGoing;
}

FMachine* FLanSession::GetShownMachine() const
{
    FLanMachine* Machine = GetLanMachine();
    return Machine ? &Machine->GetMachine() : nullptr;
}

AKAZ_Player_Controller* FLanSession::GetPerson() const
{
    FMachine* Machine = GetShownMachine();
    UWorld* World = Machine ? Machine->GetWorld() : nullptr;
    return World ? World->GetFirstLocalPlayerController<AKAZ_Player_Controller>() : nullptr;
}

void FLanSession::Leave()
{
    if (Host)
    {
        Host->Stop();
    }
    else
    {
        Join->Leave();
    }
}

std::string FLanSession::GetEndText() const
{
    return Join ? Join->GetOutcomeText().ToUtf8() : "";
}
