/*
 * Plays a match through FMatchRunner, showing the person's machine or the host's. Advance asks the
 * pacer how many frames are due and StepOne runs them one by one, passing the controls in and
 * timing the step. Once the runner reports the end, bOver stays set and nothing steps again.
 */
#include "Client/App/MatchSession.h"

#include "Content/Bots/BotSettings.h"
#include "Content/Controllers/KAZ_Player_Controller.h"
#include "Core/DebugMessage.h"
#include "Runtime/Machine.h"

#include <chrono>

FMatchSession::FMatchSession(const FMatchSettings& InSettings, double Speed, bool bInAutopilot)
    : Settings(InSettings), Pacer(InSettings.FrameSeconds, Speed), bAutopilot(bInAutopilot)
{
    Runner = std::make_unique<FMatchRunner>(Settings);
    Runner->OnKill = [this](const FKillFeedEntry& Entry) { AddFeedLine(FormatKillFeedLine(Entry)); };
    Runner->OnMatchEnded = [this](int32, const FScoreboard& Scoreboard)
    { MatchEnds.push_back(Scoreboard.ToText()); };
}

FMatchSession::~FMatchSession() = default;

bool FMatchSession::Start(std::string& OutError)
{
    if (!Runner->Start(OutError))
    {
        return false;
    }
    if (FMachine* Shown = GetShownMachine())
    {
        FMachineScope Scope(Shown->GetContext());
        FDebugMessages::SetCapacity(ShownDebugLineCapacity);
    }
    // Without a person's machine the autopilot flag has nothing to act on here.
    if (FMachine* Person = Runner->GetPersonMachine(); Person && bAutopilot)
    {
        EnableBotPilot(Person->GetContext(), 1, Settings.Seed);
    }
    return true;
}

FMachine* FMatchSession::GetShownMachine() const
{
    return Settings.bPersonFlies ? Runner->GetPersonMachine() : Runner->GetHostMachine();
}

AKAZ_Player_Controller* FMatchSession::GetPerson() const
{
    FMachine* Person = Settings.bPersonFlies ? Runner->GetPersonMachine() : nullptr;
    UWorld* World = Person ? Person->GetWorld() : nullptr;
    return World ? World->GetFirstLocalPlayerController<AKAZ_Player_Controller>() : nullptr;
}

void FMatchSession::StepOne()
{
    if (AKAZ_Player_Controller* Person = bAutopilot ? nullptr : GetPerson())
    {
        Person->SetControls(Controls);
    }
    // Only the runner's step is timed; a steady clock cannot jump when the system time is changed.
    const auto Begin = std::chrono::steady_clock::now();
    bOver = !Runner->StepFrame();
    StepSecondsTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - Begin).count();
    ++FramesStepped;
}

bool FMatchSession::Advance(double WallSeconds, int32 LockstepFrames)
{
    // A lockstep call never reaches the pacer, so it neither uses nor builds up owed time.
    const int32 Frames = LockstepFrames > 0 ? LockstepFrames : Pacer.FramesDue(WallSeconds);
    // With 5 frames due and the match ending in the second, the other 3 are dropped.
    for (int32 Frame = 0; Frame < Frames && !bOver; ++Frame)
    {
        StepOne();
    }
    return !bOver;
}
