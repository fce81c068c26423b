/*
 * Turns what the ship's machine sees into one set of controls per frame. Think first settles the
 * cases in which the ship is not flown, then updates the other players' tracks, runs its timers
 * down and, every quarter of a second or so, lets Decide choose a state and its goal. The state
 * then picks the steering: Hunt aims and may fire, the others go through FlyTo, which Hunt uses
 * too. Tracks must be updated before Hunt reads them for its lead. All draws share one seeded
 * stream, so an added or moved draw changes those after it.
 */
#include "Content/Bots/BotPilot.h"

#include "Content/Collectibles/BP_Booster.h"
#include "Content/Collectibles/BP_GatlingGun.h"
#include "Content/Collectibles/BP_OxygenTank.h"
#include "Content/Collectibles/BP_PlasmaCanon.h"
#include "Content/Collectibles/BP_TeslaCanon.h"
#include "Content/Ships/KAZ_Original_Controller.h"
#include "Content/Weapons/WeaponStats.h"
#include "GameModes/DefaultPlayerState.h"

#include "Core/Log.h"
#include "Core/MathUtility.h"
#include "World/ActorIterator.h"

#include <cmath>

namespace
{
// Degrees between the ship's nose and a direction.
float AngleToDegrees(const FVector& Forward, const FVector& Direction)
{
    const FVector Unit = Direction.GetSafeNormal();
    // A target right at the muzzle has no direction: it counts as dead ahead, which lets Hunt
    // fire.
    if (Unit.IsZero())
    {
        return 0.f;
    }
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp prevents that. Forward must already be of unit length.
    return FMath::RadiansToDegrees(std::acos(FMath::Clamp(Forward | Unit, -1.f, 1.f)));
}

const ADefaultPlayerState* PlayerOf(const APawn* Pawn)
{
    return Pawn ? Cast<ADefaultPlayerState>(Pawn->GetPlayerState()) : nullptr;
}

// A living, playing player's ship other than SelfId's.
bool IsEnemy(const APawn* Pawn, int32 SelfId)
{
    const ADefaultPlayerState* Player = PlayerOf(Pawn);
    // PlayerOf gives null for a null pawn, so testing Player first also guards the uses of Pawn
    // after it.
    return Player && !Pawn->IsActorBeingDestroyed() && Player->PlayerId != SelfId && !Player->m_IsDead &&
           !Player->m_IsSpectate;
}
} // namespace

const char* FBotPilot::GetStateName(EState InState)
{
    switch (InState)
    {
    case EState::Waiting:
        return "Waiting";
    case EState::Hunting:
        return "Hunting";
    case EState::FetchingOxygen:
        return "FetchingOxygen";
    case EState::FetchingPickup:
        return "FetchingPickup";
    case EState::Wandering:
        return "Wandering";
    case EState::Loitering:
        return "Loitering";
    case EState::Parked:
        return "Parked";
    case EState::Down:
        return "Down";
    }
    return "Waiting";
}

FBotPilot::FBotPilot(const FBotSettings& InSettings) : Settings(InSettings), Random(InSettings.Seed)
{
    // Drawn whatever the temperament, though only a reckless pilot reads it.
    SecondsUntilWander = Random.Range(20.f, 40.f);
}

void FBotPilot::SetState(EState NewState)
{
    // Decide sets the state again at each decision; without this test the log would fill with
    // "Hunting -> Hunting".
    if (NewState == State)
    {
        return;
    }
    KAZ_LOG("FBotPilot::SetState %s -> %s", GetStateName(State), GetStateName(NewState));
    State = NewState;
}

// The order of the tests matters: spectating comes before death, and death before a match that
// holds the ships. Each early return gives default controls and leaves the timers as they are, so
// they only run while the ship can fly.
FShipControls FBotPilot::Think(const AKAZ_Original_Controller* Ship, const ADefaultPlayerState* Player,
                               bool bShipDown, float DeltaSeconds)
{
    if (!Ship || !Player)
    {
        SetState(EState::Waiting);
        return FShipControls();
    }
    if (Player->m_IsSpectate)
    {
        SetState(EState::Parked);
        return FShipControls();
    }
    if (Player->m_IsDead || bShipDown)
    {
        // Only the first frame of a death resets the plans. Without this test each frame spent
        // dead would draw a new wander delay and shift the random stream.
        if (State != EState::Down)
        {
            SetState(EState::Down);
            TargetPlayerId = -1;
            Goal.Reset();
            SecondsUntilWander = Random.Range(5.f, 12.f);
            // Makes a forgetful pilot pick a new point at its first quiet decision after the
            // respawn.
            SecondsUntilNewLoiterPoint = 0.f;
        }
        return FShipControls();
    }
    if (!Player->m_CanMove)
    {
        SetState(EState::Waiting);
        return FShipControls();
    }

    UpdateTracks(*Ship, Player->PlayerId, DeltaSeconds);
    // Counts changes of weapon, not frames carrying one. A return to the laser is counted too, but
    // the choice among pickups never reads that entry. The weapon type indexes WeaponsCarried, so
    // it must stay within 0 to 3.
    if (Ship->GetWeaponType() != LastWeapon)
    {
        LastWeapon = Ship->GetWeaponType();
        ++WeaponsCarried[LastWeapon];
    }
    SecondsUntilWander -= DeltaSeconds;
    SecondsUntilNewLoiterPoint -= DeltaSeconds;
    DecisionSecondsLeft -= DeltaSeconds;
    // Coming out of Waiting or Down forces a decision at once, so the ship does not sit idle until
    // the timer ends.
    if (DecisionSecondsLeft <= 0.f || State == EState::Waiting || State == EState::Down)
    {
        // Hunt compares the timer with this exact value to know that a decision was made this
        // frame, so nothing may change it between here and that call.
        DecisionSecondsLeft = DecisionSeconds;
        Decide(*Ship, Player->m_Oxygen, Player->PlayerId);
    }
    SecondsUntilNewAimError -= DeltaSeconds;
    if (SecondsUntilNewAimError <= 0.f)
    {
        SecondsUntilNewAimError = Random.Range(1.f, 3.f);
        AimError = FVector(Random.Range(-1.f, 1.f), Random.Range(-1.f, 1.f), Random.Range(-1.f, 1.f)) * 250.f;
    }

    // This overrides the state's steering without changing the state, and the ship does not fire
    // meanwhile. Wandering is exempt, since its point lies beyond the turn-back radius.
    if (State != EState::Wandering && Ship->GetActorLocation().SizeSquared() > FMath::Square(TurnBackRadius))
    {
        return FlyTo(*Ship, FVector::ZeroVector, 1.f);
    }
    switch (State)
    {
    case EState::Hunting:
        return Hunt(*Ship, Player->PlayerId);
    case EState::FetchingOxygen:
    case EState::FetchingPickup:
        // The goal is a weak pointer: once the pickup is destroyed, taken by this ship or another,
        // the pilot hunts until the next decision chooses again.
        if (const ACollectible* Pickup = Goal.Get())
        {
            return FlyTo(*Ship, Pickup->GetActorLocation(), 1.f);
        }
        return Hunt(*Ship, Player->PlayerId);
    case EState::Wandering:
        return FlyTo(*Ship, WanderPoint, 1.f);
    case EState::Loitering:
        return FlyTo(*Ship, LoiterPoint, 0.6f);
    default:
        return FShipControls();
    }
}

// Chooses the state and the goal or point that goes with it, by priority: an ongoing wander, the
// forgetful pilot's own rules, a new wander, oxygen, a weapon, a booster, then the hunt. A choice
// that finds nothing within range falls through to the next.
void FBotPilot::Decide(const AKAZ_Original_Controller& Ship, float Oxygen, int32 SelfId)
{
    if (State == EState::Wandering)
    {
        // Out it goes, until the arena's edge claims it.
        return;
    }
    if (Settings.Temperament == EBotTemperament::Forgetful)
    {
        // A daydreamer only fights whoever comes near, and never thinks of its oxygen.
        const APawn* Enemy = FindNearestEnemy(Ship, SelfId);
        if (Enemy && FVector::DistSquared(Enemy->GetActorLocation(), Ship.GetActorLocation()) <
                         FMath::Square(DefendRange))
        {
            SetState(EState::Hunting);
            return;
        }
        if (SecondsUntilNewLoiterPoint <= 0.f)
        {
            SecondsUntilNewLoiterPoint = Random.Range(10.f, 20.f);
            const float Yaw = Random.Range(-PI, PI);
            // The height is at most 0.4 of the radius, so the point is at most about 38800 from
            // the origin, inside the turn-back radius of 42000. Farther out, the pilot would be
            // turned back before reaching it.
            LoiterPoint = FVector(FMath::Cos(Yaw), FMath::Sin(Yaw), Random.Range(-0.4f, 0.4f)) * LoiterRadius;
        }
        SetState(EState::Loitering);
        return;
    }
    if (Settings.Temperament == EBotTemperament::Reckless && SecondsUntilWander <= 0.f)
    {
        // Drawn again before the chance is tried, so a pilot that stays (one time in five) waits
        // another 5 to 12 seconds rather than trying again at the next decision.
        SecondsUntilWander = Random.Range(5.f, 12.f);
        if (Random.Chance(0.8f))
        {
            const float Yaw = Random.Range(-PI, PI);
            WanderPoint = FVector(FMath::Cos(Yaw), FMath::Sin(Yaw), Random.Range(-0.3f, 0.3f)) * WanderRadius;
            Goal.Reset();
            SetState(EState::Wandering);
            return;
        }
    }
    // Two thresholds keep the pilot from wavering: at 60 oxygen a hunting pilot goes on hunting,
    // while one already fetching goes on until 95.
    const bool bWantsOxygen =
        Oxygen < LowOxygen || (State == EState::FetchingOxygen && Oxygen < EnoughOxygen);
    if (bWantsOxygen)
    {
        // Oxygen is worth twice the usual trip, 70000 units. With no tank that near, the pilot
        // carries on with the choices below.
        if (ACollectible* Tank = FindNearestCollectible(Ship, EPickup::Oxygen, 2.f * FetchRange))
        {
            Goal = Tank;
            SetState(EState::FetchingOxygen);
            return;
        }
    }
    ACollectible* Pickup = nullptr;
    if (Ship.GetWeaponType() == EWeaponType::Laser)
    {
        Pickup = FindNearestCollectible(Ship, EPickup::Weapon, FetchRange);
    }
    if (!Pickup && !Ship.IsBoosted())
    {
        // A booster is only worth a short detour, about 11700 units.
        Pickup = FindNearestCollectible(Ship, EPickup::Booster, FetchRange / 3.f);
    }
    if (Pickup)
    {
        Goal = Pickup;
        SetState(EState::FetchingPickup);
        return;
    }
    Goal.Reset();
    SetState(EState::Hunting);
}

// Keeps a smoothed velocity for each other player, measured from how far its pawn moved since the
// last frame. Dead players are tracked as well, and tracks are never removed.
void FBotPilot::UpdateTracks(const AKAZ_Original_Controller& Ship, int32 SelfId, float DeltaSeconds)
{
    const UWorld* World = Ship.GetWorld();
    // A zero time step would divide by zero below.
    if (!World || DeltaSeconds <= 0.f)
    {
        return;
    }
    // The pawns come in the same order every frame, and so do their tracks: the next pawn's track is
    // usually the one after the last found.
    int32 NextTrack = 0;
    for (FConstPawnIterator It = World->GetPawnIterator(); It; ++It)
    {
        const APawn* Pawn = It->Get();
        const ADefaultPlayerState* Player = PlayerOf(Pawn);
        if (!Player || Player->PlayerId == SelfId)
        {
            continue;
        }
        const FVector Location = Pawn->GetActorLocation();
        FTrack* Track = FindTrackFrom(Player->PlayerId, NextTrack);
        if (!Track)
        {
            // A first sighting has no earlier place to measure from, so its velocity starts at
            // zero and builds up over the next frames.
            Tracks.Add(FTrack{Player->PlayerId, Location, FVector::ZeroVector});
            NextTrack = 0;
            continue;
        }
        NextTrack = static_cast<int32>(Track - Tracks.data()) + 1;
        const FVector Measured = (Location - Track->Location) / DeltaSeconds;
        // A jump (a respawn) is no speed.
        const bool bJump =
            Measured.SizeSquared() > FMath::Square(3.f * AKAZ_Original_Controller::BoostedMaxSpeed);
        // Blending in 30% of each measure evens out jerky movement: from rest, a steady speed v
        // reads 0.3v after one frame and 0.51v after two.
        Track->Velocity = bJump ? FVector::ZeroVector : Track->Velocity * 0.7f + Measured * 0.3f;
        Track->Location = Location;
    }
}

FBotPilot::FTrack* FBotPilot::FindTrackFrom(int32 PlayerId, int32 First)
{
    // A player has one track at most: the first found is the only one.
    const int32 Count = Tracks.Num();
    for (int32 Step = 0; Step < Count; ++Step)
    {
        // First is at most Count: one wrap is enough.
        const int32 Index = First + Step < Count ? First + Step : First + Step - Count;
        if (Tracks[Index].PlayerId == PlayerId)
        {
            return &Tracks[Index];
        }
    }
    return nullptr;
}

const FBotPilot::FTrack* FBotPilot::FindTrack(int32 PlayerId) const
{
    for (const FTrack& Track : Tracks)
    {
        if (Track.PlayerId == PlayerId)
        {
            return &Track;
        }
    }
    return nullptr;
}

APawn* FBotPilot::FindPawnOf(const AKAZ_Original_Controller& Ship, int32 PlayerId) const
{
    const UWorld* World = Ship.GetWorld();
    // -1 is the mark for no target.
    if (!World || PlayerId == -1)
    {
        return nullptr;
    }
    for (FConstPawnIterator It = World->GetPawnIterator(); It; ++It)
    {
        APawn* Pawn = It->Get();
        const ADefaultPlayerState* Player = PlayerOf(Pawn);
        if (Player && Player->PlayerId == PlayerId)
        {
            return Pawn;
        }
    }
    return nullptr;
}

APawn* FBotPilot::FindNearestEnemy(const AKAZ_Original_Controller& Ship, int32 SelfId) const
{
    const UWorld* World = Ship.GetWorld();
    if (!World)
    {
        return nullptr;
    }
    APawn* Nearest = nullptr;
    float NearestDistanceSquared = 0.f;
    for (FConstPawnIterator It = World->GetPawnIterator(); It; ++It)
    {
        APawn* Pawn = It->Get();
        if (!IsEnemy(Pawn, SelfId))
        {
            continue;
        }
        const float DistanceSquared = FVector::DistSquared(Pawn->GetActorLocation(), Ship.GetActorLocation());
        if (!Nearest || DistanceSquared < NearestDistanceSquared)
        {
            Nearest = Pawn;
            NearestDistanceSquared = DistanceSquared;
        }
    }
    return Nearest;
}

// Gives the best pickup of a kind within Range, or null. It scans every collectible in the world,
// so it is called from decisions and not each frame.
ACollectible* FBotPilot::FindNearestCollectible(const AKAZ_Original_Controller& Ship, EPickup Kind,
                                                float Range) const
{
    const UWorld* World = Ship.GetWorld();
    if (!World)
    {
        return nullptr;
    }
    // A weapon's kind, 0 for anything that is not a weapon.
    const auto WeaponOf = [](const ACollectible& Pickup)
    {
        if (Pickup.IsA<ABP_PlasmaCanon>())
        {
            return EWeaponType::Plasma;
        }
        if (Pickup.IsA<ABP_GatlingGun>())
        {
            return EWeaponType::Gatling;
        }
        return Pickup.IsA<ABP_TeslaCanon>() ? EWeaponType::Tesla : EWeaponType::Laser;
    };
    ACollectible* Best = nullptr;
    int32 BestCarried = 0;
    float BestDistanceSquared = 0.f;
    for (TActorIterator<ACollectible> It(World); It; ++It)
    {
        ACollectible* Pickup = *It;
        const bool bKind = (Kind == EPickup::Oxygen && Pickup->IsA<ABP_OxygenTank>()) ||
                           (Kind == EPickup::Booster && Pickup->IsA<ABP_Booster>()) ||
                           (Kind == EPickup::Weapon && WeaponOf(*Pickup) != EWeaponType::Laser);
        const float DistanceSquared =
            FVector::DistSquared(Pickup->GetActorLocation(), Ship.GetActorLocation());
        // Only the server takes collectibles: on a client, one that is not the server's copy can never be
        // taken, and flying after it wastes the bot's time.
        const bool bTakeable = World->IsServer() || !Pickup->HasAuthority();
        if (!bKind || !bTakeable || Pickup->IsTaken() || DistanceSquared > FMath::Square(Range))
        {
            continue;
        }
        // Among weapons, the kind carried least comes first; then the nearest.
        const int32 Carried = Kind == EPickup::Weapon ? WeaponsCarried[WeaponOf(*Pickup)] : 0;
        // A tesla never carried at 30000 units beats a plasma carried once at 3000. For oxygen and
        // boosters Carried stays 0, so distance alone decides.
        if (!Best || Carried < BestCarried ||
            (Carried == BestCarried && DistanceSquared < BestDistanceSquared))
        {
            Best = Pickup;
            BestCarried = Carried;
            BestDistanceSquared = DistanceSquared;
        }
    }
    return Best;
}

FShipControls FBotPilot::Hunt(const AKAZ_Original_Controller& Ship, int32 SelfId)
{
    APawn* Target = FindPawnOf(Ship, TargetPlayerId);
    // The target is kept between decisions, so the aim does not jump between two enemies at
    // similar distances. It is chosen again at each decision, or at once when it dies, leaves or
    // starts spectating.
    if (!IsEnemy(Target, SelfId) || DecisionSecondsLeft == DecisionSeconds)
    {
        Target = FindNearestEnemy(Ship, SelfId);
    }
    if (Target &&
        FVector::DistSquared(Target->GetActorLocation(), Ship.GetActorLocation()) > FMath::Square(HuntRange))
    {
        Target = nullptr;
    }
    const ADefaultPlayerState* TargetPlayer = PlayerOf(Target);
    // Stored even when there is no target, so the next frame looks for a new one instead of the
    // one that got out of range.
    TargetPlayerId = TargetPlayer ? TargetPlayer->PlayerId : -1;
    if (!Target)
    {
        // Nobody near enough to hunt: cruise around the middle of the arena.
        return FlyTo(Ship, FVector(0.f, 0.f, 2000.f), 0.5f);
    }

    const FVector Muzzle =
        Ship.GetActorLocation() + Ship.GetActorForwardVector() * AKAZ_Original_Controller::MuzzleDistance;
    const FVector TargetLocation = Target->GetActorLocation();
    const float Distance = FVector::Dist(TargetLocation, Muzzle);
    const FTrack* Track = FindTrack(TargetPlayerId);
    const FWeaponStats& Weapon = GetWeaponStats(Ship.GetWeaponType());
    // The lead is the shot's flight time: 6000 units at a speed of 20000 give 0.3 seconds of the
    // target's movement. A weapon with no speed gets no lead.
    float LeadSeconds = Weapon.Speed > 0.f ? Distance / Weapon.Speed : 0.f;
    if (Ship.GetWeaponType() == EWeaponType::Plasma)
    {
        // The ball homes; a little lead is enough.
        LeadSeconds *= 0.5f;
    }
    // Scaling the error with distance keeps it about the same angle at any range: up to 250 units
    // per axis at 10000, about 1.4 degrees.
    const FVector Aim = TargetLocation + (Track ? Track->Velocity * LeadSeconds : FVector::ZeroVector) +
                        AimError * (Distance / 10000.f);
    const float OffAim = AngleToDegrees(Ship.GetActorForwardVector(), Aim - Muzzle);

    float Throttle = 1.f;
    if (OffAim > 60.f)
    {
        // Slower turns tighter.
        Throttle = 0.35f;
    }
    else if (Distance < 2500.f)
    {
        Throttle = 0.3f;
    }
    else if (Distance < 6000.f)
    {
        Throttle = 0.7f;
    }
    FShipControls Controls = FlyTo(Ship, Aim, Throttle);
    // The angle that 250 units span at this distance: about 5.7 degrees at 2500. Beyond some 9500
    // units the floor of 1.5 degrees takes over.
    const float Tolerance = FMath::Max(1.5f, FMath::RadiansToDegrees(FMath::Atan2(250.f, Distance)));
    const float Range = Ship.GetWeaponType() == EWeaponType::Tesla ? 1.5f * FireRange : FireRange;
    Controls.bFire = Distance < Range && OffAim < Tolerance;
    return Controls;
}

FShipControls FBotPilot::FlyTo(const AKAZ_Original_Controller& Ship, const FVector& Point,
                               float Throttle) const
{
    FShipControls Controls;
    Controls.Throttle = Throttle;
    const FVector ToPoint = Point - Ship.GetActorLocation();
    // A point this close gives no useful direction, so the ship keeps its heading.
    if (ToPoint.IsNearlyZero(1.f))
    {
        return Controls;
    }
    const FRotator Wanted = ToPoint.Rotation();
    const FRotator Current = Ship.GetActorRotation();
    // Normalizing takes the short way round: from -170 to 170 degrees the raw difference is 340,
    // which becomes -20.
    const float YawError = FMath::NormalizeAxis(Wanted.Yaw - Current.Yaw);
    // The wanted pitch is held to what the ship can reach; otherwise a point straight above would
    // keep the stick pushed at the limit.
    const float PitchError = FMath::Clamp(Wanted.Pitch, -AKAZ_Original_Controller::MaxPitchDegrees,
                                          AKAZ_Original_Controller::MaxPitchDegrees) -
                             Current.Pitch;
    // Full stick from 10 degrees of error on, then proportionally less (5 degrees give 0.5), so
    // the ship eases onto its heading instead of swinging past it.
    Controls.Yaw = FMath::Clamp(YawError / 10.f, -1.f, 1.f);
    Controls.Pitch = FMath::Clamp(PitchError / 10.f, -1.f, 1.f);
    return Controls;
}
