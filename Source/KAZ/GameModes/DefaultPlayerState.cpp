/*
 * Sets a player's record to its match-start values, assigns its name and registers the fields that
 * clients receive. Initialize writes plain members, and those named in GetLifetimeReplicatedProps
 * reach the clients through replication, with no call of their own.
 */
#include "GameModes/DefaultPlayerState.h"

#include "Net/LifetimeProperty.h"

KAZ_IMPLEMENT_CLASS(ADefaultPlayerState)

ADefaultPlayerState::ADefaultPlayerState()
{
    PrimaryActorTick.bCanEverTick = false;
}

void ADefaultPlayerState::Initialize()
{
    // Both permissions default to false in the class, so a fresh record allows neither moving nor
    // firing until this has run.
    m_CanMove = true;
    m_CanFire = true;
    m_Health = 100.f;
    // The maximum is written too, so one changed during play returns to 100 with the health.
    m_MaxHealth = 100.f;
    m_Oxygen = 100.f;
    m_MaxOxygen = 100.f;
    m_TimerNoOxygen = 0.f;
    m_HasShield = false;
    m_TimerLastDodge = 10.f;
    m_CountLocked = 0;
    m_CountCanDodge = 0;
    m_IsDead = false;
    m_TimerRespawn = 0.f;
    m_Kill = 0;
    m_Death = 0;
    m_IsOutOfBound = false;
    m_MeshID = -1;
}

void ADefaultPlayerState::SetPlayerName(const FString& PlayerNameValue)
{
    // A caller may pass this object's own PlayerName by reference; comparing addresses skips
    // assigning the string to itself.
    if (&PlayerNameValue != &PlayerName)
    {
        PlayerName = PlayerNameValue;
    }
}

void ADefaultPlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    // Without this call the properties the base class registers would be missing from the list.
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ADefaultPlayerState, m_Health);
    DOREPLIFETIME(ADefaultPlayerState, m_MaxHealth);
    DOREPLIFETIME(ADefaultPlayerState, m_Oxygen);
    DOREPLIFETIME(ADefaultPlayerState, m_MaxOxygen);
    DOREPLIFETIME(ADefaultPlayerState, m_TimerNoOxygen);
    DOREPLIFETIME(ADefaultPlayerState, m_HasShield);
    DOREPLIFETIME(ADefaultPlayerState, m_TimerLastDodge);
    DOREPLIFETIME(ADefaultPlayerState, m_CountLocked);
    DOREPLIFETIME(ADefaultPlayerState, m_CountCanDodge);
    DOREPLIFETIME(ADefaultPlayerState, m_Position);
    DOREPLIFETIME(ADefaultPlayerState, m_MeshBounds);
    DOREPLIFETIME(ADefaultPlayerState, m_CanMove);
    DOREPLIFETIME(ADefaultPlayerState, m_CanFire);
    DOREPLIFETIME(ADefaultPlayerState, m_IsSpectate);
    DOREPLIFETIME(ADefaultPlayerState, m_IsDead);
    DOREPLIFETIME(ADefaultPlayerState, m_TimerRespawn);
    DOREPLIFETIME(ADefaultPlayerState, m_Kill);
    DOREPLIFETIME(ADefaultPlayerState, m_Death);
    DOREPLIFETIME(ADefaultPlayerState, m_IsOutOfBound);
    DOREPLIFETIME(ADefaultPlayerState, m_TimeOnOutOfBound);
    DOREPLIFETIME(ADefaultPlayerState, m_MeshID);
}
