/*
 * Turns changes in the world into sound calls by comparing each frame with what was remembered
 * from earlier ones. Update finds the local player and ship, then runs three passes: new shots,
 * new impacts, and changes in the player's own record. Actors already heard are kept as weak
 * references, and the player's numbers are kept in Last. The alarm is a state rather than an
 * event, so bAlarm mirrors what the output was last told.
 */
#include "Client/Audio/MatchSounds.h"

#include "Content/Projectiles/WeaponProjectile.h"
#include "Content/Shield/BP_Impact_Porjectile_On_Shield.h"
#include "Content/Ships/KAZ_Original_Controller.h"
#include "GameModes/DefaultPlayerState.h"

#include "Framework/PlayerController.h"
#include "World/World.h"

#include <algorithm>

namespace
{
bool Heard(const std::vector<TWeakObjectPtr<AActor>>& List, const AActor* Actor)
{
    return std::any_of(List.begin(), List.end(),
                       [Actor](const TWeakObjectPtr<AActor>& Kept) { return Kept == Actor; });
}

// Run at the start of each pass, so the lists hold just actors that still exist and do not grow
// through a match.
void ForgetGone(std::vector<TWeakObjectPtr<AActor>>& List)
{
    std::erase_if(List, [](const TWeakObjectPtr<AActor>& Kept) { return !Kept.IsValid(); });
}
} // namespace

float FMatchSounds::GainAt(const FVector& Ear, const FVector& Where) const
{
    const float Distance = (Where - Ear).Size();
    // Falls in a straight line with distance: 15000 units give 0.5, and from 24000 units on the
    // floor of 0.2 holds.
    return std::clamp(1.f - Distance / FarDistance, FarGain, 1.f);
}

void FMatchSounds::Update(const UWorld* World)
{
    if (!World)
    {
        Reset();
        return;
    }
    APlayerController* Controller = World->GetFirstPlayerController();
    ADefaultPlayerState* Player =
        Controller ? Cast<ADefaultPlayerState>(Controller->PlayerState.Get()) : nullptr;
    const APawn* Ship = Controller ? Controller->GetPawn() : nullptr;
    // Without a ship, distances are measured from the world's origin.
    const FVector Ear = Ship ? Ship->GetActorLocation() : FVector::ZeroVector;
    HearShots(*World, Ear);
    HearImpacts(*World, Ear);
    HearPlayer(Player, Ship);
}

void FMatchSounds::Reset()
{
    ShotsHeard.clear();
    ImpactsHeard.clear();
    Last = FPlayerSnapshot{};
    // Update calls this on every frame without a match, so the output is told to stop just once.
    if (bAlarm)
    {
        Output.SetLooping(ESoundCue::OutOfBoundsAlarm, false);
        bAlarm = false;
    }
}

void FMatchSounds::HearShots(const UWorld& World, const FVector& Ear)
{
    ForgetGone(ShotsHeard);
    // A laser shot is two projectiles: each weapon sounds at most once a frame, at its nearest shot.
    float Loudest[4] = {0.f, 0.f, 0.f, 0.f};
    for (const UWorld::FActorClassList* List : World.GetActorClassLists(AWeaponProjectile::StaticClass()))
    {
        for (AActor* Actor : *List)
        {
            const AWeaponProjectile* Shot = Cast<AWeaponProjectile>(Actor);
            // A shot not initialised yet has no weapon: it is heard on a later frame.
            if (!Shot || Shot->IsPendingKill() || Shot->GetWeaponType() < 0 || Shot->GetWeaponType() > 3 ||
                Heard(ShotsHeard, Actor))
            {
                continue;
            }
            // Remembered even if a nearer shot of the same weapon sets the volume, so it cannot
            // sound on a later frame.
            ShotsHeard.push_back(Actor);
            float& Gain = Loudest[Shot->GetWeaponType()];
            Gain = std::max(Gain, GainAt(Ear, Shot->GetActorLocation()));
        }
    }
    for (int32 Weapon = 0; Weapon < 4; ++Weapon)
    {
        ESoundCue Cue;
        // GainAt returns at least FarGain, so zero can only mean that this weapon had no new shot.
        if (Loudest[Weapon] > 0.f && ShotCueOfWeapon(Weapon, Cue))
        {
            Output.Play(Cue, Loudest[Weapon]);
        }
    }
}

void FMatchSounds::HearImpacts(const UWorld& World, const FVector& Ear)
{
    ForgetGone(ImpactsHeard);
    // Impacts that appear in the same frame share one sound, at the gain of the nearest.
    float Loudest = 0.f;
    for (const UWorld::FActorClassList* List :
         World.GetActorClassLists(ABP_Impact_Porjectile_On_Shield::StaticClass()))
    {
        for (AActor* Actor : *List)
        {
            if (!Actor || Actor->IsPendingKill() || Heard(ImpactsHeard, Actor))
            {
                continue;
            }
            ImpactsHeard.push_back(Actor);
            Loudest = std::max(Loudest, GainAt(Ear, Actor->GetActorLocation()));
        }
    }
    if (Loudest > 0.f)
    {
        Output.Play(ESoundCue::Impact, Loudest);
    }
}

void FMatchSounds::HearPlayer(ADefaultPlayerState* Player, const AActor* Ship)
{
    const AKAZ_Original_Controller* KazShip = Cast<AKAZ_Original_Controller>(Ship);
    FPlayerSnapshot Now;
    Now.Player = Player;
    if (Player)
    {
        Now.Kills = Player->m_Kill;
        Now.Deaths = Player->m_Death;
        Now.Health = Player->m_Health;
        Now.Oxygen = Player->m_Oxygen;
    }
    if (KazShip)
    {
        Now.WeaponPickups = KazShip->m_WeaponPickups;
        Now.BoostPickups = KazShip->m_BoostPickups;
    }
    // Only a change of the same player's record is news; a new record is where counting starts.
    if (Player && Last.Player == Player)
    {
        if (Now.Kills > Last.Kills)
        {
            Output.Play(ESoundCue::KillChime, 1.f);
        }
        if (Now.Deaths > Last.Deaths)
        {
            Output.Play(ESoundCue::DeathChime, 1.f);
        }
        // A fall from 50 to 48 in one frame sounds; a fall from 50 to 48.5 does not.
        if (Now.Health <= Last.Health - HitHealth)
        {
            Output.Play(ESoundCue::ShieldHit, 1.f);
        }
        // A respawn restores health and oxygen together: that is no tank.
        const bool bTank = Now.Oxygen >= Last.Oxygen + TankOxygen && Now.Health <= Last.Health;
        const bool bPod =
            (KazShip && Now.WeaponPickups > Last.WeaponPickups) || Now.BoostPickups > Last.BoostPickups;
        // A tank and a pod taken in the same frame make one sound.
        if (bTank || bPod)
        {
            Output.Play(ESoundCue::Pickup, 1.f);
        }
    }
    // Stored only after the comparisons, and also when there is no player, so a record that
    // appears later is taken as a fresh start.
    Last = Now;

    // A dead player's alarm stops even if the ship lies outside. The output hears of it only when
    // the state flips, not each frame.
    const bool bOutside = Player && Player->m_IsOutOfBound && !Player->m_IsDead;
    if (bOutside != bAlarm)
    {
        Output.SetLooping(ESoundCue::OutOfBoundsAlarm, bOutside);
        bAlarm = bOutside;
    }
}
