#pragma once
// FBotPilot: flies one player's ship from that player's own machine, through the player's controller
// like a person at the keys: each frame it looks at the world as this machine sees it and hands back
// the controls. It hunts the nearest living enemy and fires when its aim (led by the shot's flight
// time) is on the target; while it only has its laser it fetches a weapon from a pod, the kind it has
// carried least first, so it goes through all of them; it fetches oxygen when it runs low. Its
// temperament may make it careless (see BotSettings.h). A spectator's bot never moves nor fires.
//
// What it does is a state, moved only by SetState, which logs "A -> B". All its draws come from its
// own seeded stream.

#include "Content/Bots/BotRandom.h"
#include "Content/Bots/BotSettings.h"
#include "Content/Ships/ShipControls.h"

#include "Core/Array.h"
#include "Core/Vector.h"
#include "Object/WeakObjectPtr.h"

class AActor;
class ACollectible;
class ADefaultPlayerState;
class AKAZ_Original_Controller;
class APawn;

class FBotPilot
{
public:
    enum class EState : uint8
    {
        // The match does not let the ship move.
        Waiting,
        Hunting,
        FetchingOxygen,
        // A weapon or a booster from a pod.
        FetchingPickup,
        // A reckless pilot's flight out of the arena.
        Wandering,
        // A forgetful pilot's daydream, far from the fight.
        Loitering,
        // A spectator's ship: it stays where it is.
        Parked,
        // Dead, waiting for the respawn.
        Down,
    };
    static const char* GetStateName(EState State);

    explicit FBotPilot(const FBotSettings& InSettings);

    // This frame's controls for the player's ship; bShipDown while the player's machine has hidden the
    // ship after a death and not yet shown it again.
    FShipControls Think(const AKAZ_Original_Controller* Ship, const ADefaultPlayerState* Player,
                        bool bShipDown, float DeltaSeconds);

    // Oxygen below which a mindful pilot goes for a tank, and above which it stops.
    static constexpr float LowOxygen = 40.f;
    static constexpr float EnoughOxygen = 95.f;
    // Beyond this distance from the origin a pilot that does not mean to leave turns back.
    static constexpr float TurnBackRadius = 42000.f;
    // Where a wandering pilot heads for, well past the arena's edge.
    static constexpr float WanderRadius = 80000.f;
    // Pods farther than this are not worth the trip.
    static constexpr float FetchRange = 35000.f;
    // Enemies farther than this are left alone.
    static constexpr float HuntRange = 25000.f;
    // Farthest a pilot opens fire from.
    static constexpr float FireRange = 12000.f;
    // A daydreaming pilot fights whoever comes this close.
    static constexpr float DefendRange = 9000.f;
    // How far out from the centre a daydreaming pilot goes.
    static constexpr float LoiterRadius = 36000.f;
    // Seconds between two choices of what to do.
    static constexpr float DecisionSeconds = 0.25f;

private:
    struct FTrack
    {
        int32 PlayerId = -1;
        FVector Location = FVector::ZeroVector;
        FVector Velocity = FVector::ZeroVector;
    };

    void SetState(EState NewState);
    void Decide(const AKAZ_Original_Controller& Ship, float Oxygen, int32 SelfId);
    void UpdateTracks(const AKAZ_Original_Controller& Ship, int32 SelfId, float DeltaSeconds);
    const FTrack* FindTrack(int32 PlayerId) const;
    // The player's track, looked for from index First (at most the number of tracks) on, round to the
    // start.
    FTrack* FindTrackFrom(int32 PlayerId, int32 First);
    APawn* FindNearestEnemy(const AKAZ_Original_Controller& Ship, int32 SelfId) const;
    APawn* FindPawnOf(const AKAZ_Original_Controller& Ship, int32 PlayerId) const;
    enum class EPickup : uint8
    {
        Oxygen,
        Weapon,
        Booster,
    };
    ACollectible* FindNearestCollectible(const AKAZ_Original_Controller& Ship, EPickup Kind,
                                         float Range) const;

    FShipControls Hunt(const AKAZ_Original_Controller& Ship, int32 SelfId);
    FShipControls FlyTo(const AKAZ_Original_Controller& Ship, const FVector& Point, float Throttle) const;

    FBotSettings Settings;
    FBotRandom Random;
    EState State = EState::Waiting;
    float DecisionSecondsLeft = 0.f;
    float SecondsUntilWander = 0.f;
    FVector WanderPoint = FVector::ZeroVector;
    float SecondsUntilNewLoiterPoint = 0.f;
    FVector LoiterPoint = FVector::ZeroVector;
    // Weapons carried so far, by type, and the one carried last frame.
    int32 WeaponsCarried[4] = {};
    int32 LastWeapon = 0;
    int32 TargetPlayerId = -1;
    TWeakObjectPtr<ACollectible> Goal;
    // A small, steady error of this pilot's aim, renewed now and then.
    FVector AimError = FVector::ZeroVector;
    float SecondsUntilNewAimError = 0.f;
    TArray<FTrack> Tracks;
};
