#pragma once
// ADefaultPlayerState: one player's record in a deathmatch: health, oxygen, shield and dodge values,
// kills and deaths, the out-of-bounds and respawn timers, the ship's published position and mesh bounds,
// and the permission flags the scripts consult before moving or firing.
//
// The server's match rules write it and replicate it to every client; the scripts and the HUD read it.
// It keeps no tick of its own: everything that changes it during play lives in the game mode or the
// scripts. Three fields stay on the machine that writes them (the server): the first-spawn flag and the
// last shooter with its weapon, which only the server's rules need.

#include "Framework/PlayerState.h"
#include "GameModes/AABBData.h"

class ADefaultPlayerState : public APlayerState
{
    KAZ_DECLARE_CLASS(ADefaultPlayerState, APlayerState)

public:
    ADefaultPlayerState();

    // Not replicated: cleared by the spawn chooser when the player takes its numbered first start.
    bool m_IsFirstSpawn = true;
    int32 m_Kill = 0;
    int32 m_Death = 0;
    // Not replicated: PlayerId of the last player whose shot hit this ship, -1 for none, and its weapon.
    int32 m_LastShootingEnemyId = 0;
    int32 m_LastShootingEnemyWeaponType = 0;
    bool m_IsOutOfBound = false;
    float m_TimeOnOutOfBound = 0.f;
    FVector m_Position = FVector::ZeroVector;
    // The match rules take a death only at exactly 0; every writer of damage clamps at 0.
    float m_Health = 100.f;
    float m_MaxHealth = 100.f;
    AABBData m_MeshBounds;
    float m_Oxygen = 100.f;
    float m_MaxOxygen = 100.f;
    float m_TimerNoOxygen = 0.f;
    bool m_HasShield = false;
    float m_TimerLastDodge = 10.f;
    int32 m_CountLocked = 0;
    int32 m_CountCanDodge = 0;
    bool m_CanMove = false;
    bool m_CanFire = false;
    bool m_IsSpectate = false;
    bool m_IsDead = false;
    float m_TimerRespawn = 0.f;
    int32 m_MeshID = -1;
    // Not replicated: set when the server sends the player to a respawn start, cleared once its ship is
    // seen inside the arena. Until then the place the server holds may still be the one from before the
    // death (a remote ship's samples take a while to arrive), so the bounds rule leaves it alone.
    bool bAwaitingRespawnPlace = false;

    // Brings the match fields back for a new match (or a late join); the spectator flag, the first-spawn
    // flag, the last shooter, the published ship data, the out-of-bounds time and the score stay.
    void Initialize();

    // Only assigns the name: none of the base setter's side effects run. The game mode's rename comes here.
    void SetPlayerName(const FString& PlayerNameValue) override;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};
