#pragma once
// The players' controller. On the machine of its player it takes that player's controls (from a
// keyboard or from the bot pilot that flies for the player) and passes on to the ship what the match
// allows: moving while the player state says m_CanMove, firing while it says m_CanFire, neither while
// the player is dead. Its script events put the player back together after a death: the server restores
// health and oxygen (EventServerDie); the player's machine hides its ship on death (EventClientDie) and
// shows it again at the respawn (EventRespawn).

#include "Content/Ships/ShipControls.h"

#include "GameModes/DeathMatch_PlayerController.h"

#include <memory>

class ADefaultPlayerState;
class AKAZ_Original_Controller;
class FBotPilot;

class AKAZ_Player_Controller : public ADeathMatch_PlayerController
{
    KAZ_DECLARE_CLASS(AKAZ_Player_Controller, ADeathMatch_PlayerController)

public:
    AKAZ_Player_Controller();
    ~AKAZ_Player_Controller() override;

    void Tick(float DeltaSeconds) override;

    // The player's input for this frame.
    void SetControls(const FShipControls& Controls) { m_Controls = Controls; }

    AKAZ_Original_Controller* GetShip() const;
    ADefaultPlayerState* GetDefaultPlayerState() const;
    // Between EventClientDie and EventRespawn on the player's machine.
    bool IsShipDown() const { return m_bShipDown; }

    // Script events, bound on this class.
    void OnServerDie();
    void OnClientDie();
    void OnRespawn();

private:
    FShipControls m_Controls;
    std::unique_ptr<FBotPilot> m_Bot;
    bool m_bShipDown = false;
};
