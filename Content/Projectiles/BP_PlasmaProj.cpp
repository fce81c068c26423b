/*
 * Steers a homing ball. DecideOnServer gives up a target that can no longer be hit, and Fly turns
 * towards the pawn that m_TargetId names, then moves ahead. The id links the two: at -1 there is
 * nothing to decide and the flight is straight.
 */
#include "Content/Projectiles/BP_PlasmaProj.h"

#include "Content/Weapons/WeaponStats.h"
#include "GameModes/DeathMatch_GameState.h"
#include "GameModes/DefaultPlayerState.h"

#include "Core/MathUtility.h"
#include "Framework/Pawn.h"

KAZ_IMPLEMENT_CLASS(ABP_PlasmaProj)
KAZ_REGISTER_ASSET_PATH(ABP_PlasmaProj,
                        "/Game/Props/Blueprints/Projectiles/Plasma/BP_PlasmaProj.BP_PlasmaProj_C")

bool ABP_PlasmaProj::CanStillReach(const FVector& TargetLocation) const
{
    // A target behind the ball (more than a right angle off its course) is lost: it cannot turn back in
    // time.
    const FVector ToTarget = (TargetLocation - GetActorLocation()).GetSafeNormal();
    // The dot product of two unit vectors is the cosine of their angle, positive below 90 degrees.
    // Exactly 90 counts as lost.
    return (ToTarget | GetActorForwardVector()) > 0.f;
}

void ABP_PlasmaProj::DecideOnServer()
{
    if (m_TargetId == -1)
    {
        return;
    }
    APawn* Target = GetPawnById(m_TargetId);
    if (Target && GetTargetablePlayer(Target) && CanStillReach(Target->GetActorLocation()))
    {
        return;
    }
    if (ADeathMatch_GameState* Relay = GetRelay())
    {
        Relay->ServerLostProjectileTarget(m_ProjectileId);
    }
    else
    {
        SetTargetId(-1);
    }
}

void ABP_PlasmaProj::Fly(float DeltaSeconds)
{
    FVector Direction = GetActorForwardVector();
    if (m_TargetId != -1)
    {
        if (const APawn* Target = GetPawnById(m_TargetId))
        {
            const FVector Wanted = (Target->GetActorLocation() - GetActorLocation()).GetSafeNormal();
            // Rounding can push the product just past 1, where acos would return NaN.
            const float Cosine = FMath::Clamp(Direction | Wanted, -1.f, 1.f);
            const float Angle = std::acos(Cosine);
            const float MaxTurn = FMath::DegreesToRadians(TurnRateDegrees) * DeltaSeconds;
            if (!Wanted.IsZero() && Angle > KINDA_SMALL_NUMBER)
            {
                // At 110 degrees per second a 0.1 s step allows 11 degrees; a target 44 degrees
                // off gives 0.25, a turn of roughly 11. The cap at 1 prevents overshooting.
                const float Alpha = FMath::Min(1.f, MaxTurn / Angle);
                Direction = FMath::Lerp(Direction, Wanted, Alpha).GetSafeNormal();
                SetActorRotation(Direction.Rotation());
            }
        }
    }
    const float Speed = GetWeaponStats(m_WeaponType).Speed;
    SetActorLocation(GetActorLocation() + Direction * (Speed * DeltaSeconds));
}
