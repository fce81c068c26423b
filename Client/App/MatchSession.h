#pragma once
// FMatchSession: a whole match in this process, as `kaz match` plays it, stepped in the same fixed 1/60 s
// frames and paced to the wall clock (at a speed). Watching, the window shows the host's world; in
// practice a person flies the second player from its own client machine, so the picture is a guest's:
// relayed ships, interpolation, the shared clock.

#include "Client/App/ClientSession.h"
#include "Game/Match/MatchRunner.h"
#include "Runtime/FramePacer.h"

#include <memory>

class FMatchSession : public FClientSession
{
public:
    // Speed: game seconds per wall second. bAutopilot: a bot flies the person's ship (tests, demos).
    FMatchSession(const FMatchSettings& Settings, double Speed, bool bAutopilot);
    ~FMatchSession() override;

    bool Start(std::string& OutError) override;
    bool Advance(double WallSeconds, int32 LockstepFrames) override;
    FMachine* GetShownMachine() const override;
    AKAZ_Player_Controller* GetPerson() const override;
    void SetControls(const FShipControls& InControls) override { Controls = InControls; }

    FMatchRunner& GetRunner() { return *Runner; }

private:
    void StepOne();

    FMatchSettings Settings;
    std::unique_ptr<FMatchRunner> Runner;
    FFramePacer Pacer;
    bool bAutopilot = false;
    bool bOver = false;
    FShipControls Controls;
};
