#pragma once
// The players' ship. Its root is a box body of object type pawn. The machine whose player flies it moves
// it from its controller's controls (turning, speeding up to its top speed, faster while boosted) and
// fires the weapon it carries through NotifyFire; for the plasma it names the player under its
// crosshair as the target. Every machine publishes the ship's place and box on its player's state; the
// server burns the player's oxygen at a steady rate while the match runs.
//
// What the pods give reaches the ship from the server through replicated counters: each pick-up adds
// one, and the machine that flies the ship takes the new weapon (with its shots) or the boost when it
// sees its counter move. A pick-up thus never depends on the value it gives being new.

#include "Content/Ships/ShipControls.h"

#include "Ships/PlayerControllerNetwork.h"

class ADefaultPlayerState;
class UBoxComponent;

class AKAZ_Original_Controller : public APlayerControllerNetwork
{
    KAZ_DECLARE_CLASS(AKAZ_Original_Controller, APlayerControllerNetwork)

public:
    AKAZ_Original_Controller();

    void Tick(float DeltaSeconds) override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    // The weapon's cooldown (an unknown weapon's is the laser's).
    float GetFireIntervalSeconds(int32 weaponType) const override;

    // The controller hands over the controls it allows each frame.
    void SetControls(const FShipControls& Controls) { m_Controls = Controls; }

    // The flying machine's view of the ship.
    int32 GetWeaponType() const { return m_WeaponType; }
    int32 GetShotsLeft() const { return m_ShotsLeft; }
    float GetSpeed() const { return m_Speed; }
    bool IsBoosted() const { return m_BoostSecondsLeft > 0.f; }
    float GetBoostSecondsLeft() const { return m_BoostSecondsLeft; }
    // Back to the laser, at rest (after a death).
    void ResetFlight();

    // Server: a pod's weapon or booster was taken by this ship.
    void GiveWeapon(int32 WeaponType);
    void GiveBoost();

    ADefaultPlayerState* GetDefaultPlayerState() const;

    UBoxComponent* Box = nullptr;

    static constexpr float BoxExtentX = 400.f;
    static constexpr float BoxExtentY = 300.f;
    static constexpr float BoxExtentZ = 250.f;
    static constexpr float MaxSpeed = 4000.f;
    static constexpr float BoostedMaxSpeed = 7000.f;
    static constexpr float BoostSeconds = 6.f;
    // Units per second gained or lost per second.
    static constexpr float Acceleration = 3000.f;
    static constexpr float TurnRateDegrees = 100.f;
    static constexpr float MaxPitchDegrees = 80.f;
    // A full tank lasts 30 seconds.
    static constexpr float OxygenPerSecond = 100.f / 30.f;
    // Shots leave this far ahead of the ship's centre.
    static constexpr float MuzzleDistance = 500.f;

    // Replicated: the last weapon given and the number of pick-ups of each kind.
    int32 m_PickedWeapon = 0;
    int32 m_WeaponPickups = 0;
    int32 m_BoostPickups = 0;

private:
    void TakeNewPickups();
    void Fly(float DeltaSeconds);
    void FireIfAsked(float DeltaSeconds);
    int32 ChooseTarget() const;
    void PublishPlace();
    void BurnOxygen(float DeltaSeconds);

    FShipControls m_Controls;
    float m_Speed = 0.f;
    int32 m_WeaponType = 0;
    int32 m_ShotsLeft = 0;
    float m_CooldownLeft = 0.f;
    float m_BoostSecondsLeft = 0.f;
    int32 m_TakenWeaponPickups = 0;
    int32 m_TakenBoostPickups = 0;
};
