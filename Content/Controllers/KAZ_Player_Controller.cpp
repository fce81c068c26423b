/*
 * Tick turns stored input into what the ship may do: the bot's controls, if there is a bot,
 * replace the stored ones, then only what the player state permits is passed on. The death and
 * respawn events set and clear m_bShipDown, which blocks input in addition to the player state's
 * own m_IsDead.
 */
#include "Content/Controllers/KAZ_Player_Controller.h"

#include "Content/Bots/BotPilot.h"
#include "Content/Bots/BotSettings.h"
#include "Content/Ships/KAZ_Original_Controller.h"
#include "GameModes/DefaultPlayerState.h"

KAZ_IMPLEMENT_CLASS(AKAZ_Player_Controller)
KAZ_REGISTER_ASSET_PATH(AKAZ_Player_Controller,
                        "/Game/Props/Blueprints/KAZ_Player_Controller.KAZ_Player_Controller_C")

namespace
{
// The lambda runs once per process, so the events are bound once however many controllers are
// created.
const bool GEventsBound = []
{
    UClass* Class = AKAZ_Player_Controller::StaticClass();
    Class->BindScriptEvent<AKAZ_Player_Controller>(
        "EventServerDie", [](AKAZ_Player_Controller& Self, const FScriptArgs&) { Self.OnServerDie(); });
    Class->BindScriptEvent<AKAZ_Player_Controller>(
        "EventClientDie", [](AKAZ_Player_Controller& Self, const FScriptArgs&) { Self.OnClientDie(); });
    Class->BindScriptEvent<AKAZ_Player_Controller>(
        "EventRespawn", [](AKAZ_Player_Controller& Self, const FScriptArgs&) { Self.OnRespawn(); });
    return true;
}();
} // namespace

AKAZ_Player_Controller::AKAZ_Player_Controller()
{
    (void)GEventsBound;
    PrimaryActorTick.bCanEverTick = true;
}

// Defined here because deleting m_Bot needs the complete FBotPilot, which the header only
// forward-declares.
AKAZ_Player_Controller::~AKAZ_Player_Controller() = default;

AKAZ_Original_Controller* AKAZ_Player_Controller::GetShip() const
{
    return Cast<AKAZ_Original_Controller>(GetPawn());
}

ADefaultPlayerState* AKAZ_Player_Controller::GetDefaultPlayerState() const
{
    return Cast<ADefaultPlayerState>(PlayerState);
}

void AKAZ_Player_Controller::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (!IsLocalController())
    {
        return;
    }
    // Once created, the pilot is kept and goes on steering even if bEnabled is later cleared.
    if (!m_Bot && GetBotSettings().bEnabled)
    {
        m_Bot = std::make_unique<FBotPilot>(GetBotSettings());
    }
    if (m_Bot)
    {
        // Runs before the null check on the ship, so Think must accept a null ship and a null
        // player state.
        SetControls(m_Bot->Think(GetShip(), GetDefaultPlayerState(), IsShipDown(), DeltaSeconds));
    }
    AKAZ_Original_Controller* Ship = GetShip();
    if (!Ship)
    {
        return;
    }
    const ADefaultPlayerState* Player = GetDefaultPlayerState();
    const bool bAlive = Player && !Player->m_IsDead && !m_bShipDown;
    // Sent even when nothing is allowed, so the default controls replace last frame's input.
    FShipControls Allowed;
    if (bAlive && Player->m_CanMove)
    {
        Allowed.Throttle = m_Controls.Throttle;
        Allowed.Yaw = m_Controls.Yaw;
        Allowed.Pitch = m_Controls.Pitch;
    }
    Allowed.bFire = bAlive && Player->m_CanFire && m_Controls.bFire;
    Ship->SetControls(Allowed);
}

void AKAZ_Player_Controller::OnServerDie()
{
    if (ADefaultPlayerState* Player = GetDefaultPlayerState())
    {
        Player->m_Health = Player->m_MaxHealth;
        Player->m_Oxygen = Player->m_MaxOxygen;
    }
}

void AKAZ_Player_Controller::OnClientDie()
{
    // Set before looking for the ship, so input stays blocked even without one.
    m_bShipDown = true;
    if (AKAZ_Original_Controller* Ship = GetShip())
    {
        Ship->ResetFlight();
        Ship->SetActorHiddenInGame(true);
    }
}

void AKAZ_Player_Controller::OnRespawn()
{
    m_bShipDown = false;
    if (AKAZ_Original_Controller* Ship = GetShip())
    {
        Ship->ResetFlight();
        Ship->SetActorHiddenInGame(false);
    }
}
