#pragma once
// FLanSession: LAN play from the window, as `kaz host` and `kaz join` play it, with the person flying
// this machine's player instead of a bot. The machine keeps to the wall clock itself (about 60 frames a
// second); the window draws between its frames.

#include "Client/App/ClientSession.h"
#include "Game/Lan/LanHostSession.h"
#include "Game/Lan/LanJoinSession.h"

#include <memory>

class FLanSession : public FClientSession
{
public:
    // bAutopilot: the machine's bot keeps flying (tests, demos).
    FLanSession(const FLanHostSettings& Settings, bool bAutopilot);
    FLanSession(const FLanJoinSettings& Settings, bool bAutopilot);
    ~FLanSession() override;

    bool Start(std::string& OutError) override;
    bool Advance(double WallSeconds, int32 LockstepFrames) override;
    FMachine* GetShownMachine() const override;
    AKAZ_Player_Controller* GetPerson() const override;
    void SetControls(const FShipControls& InControls) override { Controls = InControls; }
    void Leave() override;
    std::string GetEndText() const override;
    // As `kaz join` exits: 0 when the host ended the game or the person left, 1 otherwise.
    int GetExitStatus() const { return Join ? Join->GetExitStatus() : 0; }

private:
    FLanMachine* GetLanMachine() const;

    std::unique_ptr<FLanHostSession> Host;
    std::unique_ptr<FLanJoinSession> Join;
    bool bAutopilot = false;
    FShipControls Controls;
};
