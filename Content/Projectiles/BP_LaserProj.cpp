#include "Content/Projectiles/BP_LaserProj.h"

#include "Content/Weapons/WeaponStats.h"
#include "GameModes/DeathMatch_GameState.h"

KAZ_IMPLEMENT_CLASS(ABP_LaserProj)
KAZ_REGISTER_ASSET_PATH(ABP_LaserProj, "/Game/Props/Blueprints/Projectiles/Laser/BP_LaserProj.BP_LaserProj_C")

void ABP_LaserProj::DecideOnServer()
{
    if (m_bLaunchSent)
    {
        return;
    }
    // Sent from the first frame, not from the initialisation: the relay lists the bolt only after
    // initialising it, and a launch for an unlisted id would miss the server's own copy.
    m_bLaunchSent = true;
    const FWeaponStats& Stats = GetWeaponStats(m_WeaponType);
    const FVector Start = GetActorLocation();
    const FVector End = Start + GetActorForwardVector() * (Stats.Speed * Stats.Lifetime);
    if (ADeathMatch_GameState* Relay = GetRelay())
    {
        Relay->ServerLaunchProjectileLerp(m_ProjectileId, Start, End);
    }
    else
    {
        HandleLaunch(Start, End);
    }
}

void ABP_LaserProj::HandleLaunch(const FVector& Start, const FVector& End)
{
    const float Speed = GetWeaponStats(m_WeaponType).Speed;
    m_bLaunched = true;
    m_LerpStart = Start;
    m_LerpEnd = End;
    m_LerpSeconds = 0.f;
    m_LerpDuration = Speed > 0.f ? FVector::Dist(Start, End) / Speed : 0.f;
    SetActorLocation(Start);
}

void ABP_LaserProj::Fly(float DeltaSeconds)
{
    if (!m_bLaunched)
    {
        return;
    }
    m_LerpSeconds += DeltaSeconds;
    const float Alpha = m_LerpDuration > 0.f ? FMath::Min(1.f, m_LerpSeconds / m_LerpDuration) : 1.f;
    SetActorLocation(FMath::Lerp(m_LerpStart, m_LerpEnd, Alpha));
}
