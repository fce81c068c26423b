#pragma once
// FMatchSounds: what the player hears of a match, read from the player's machine after each frame:
// every shot fired (its weapon's sound, quieter with distance), every impact on a shield, the player's
// own ship hit, its pick-ups (weapons, boosters, oxygen), the alarm while it is outside the arena, and
// the chimes of the player's own kills and deaths. It only reads the world; it keeps weak references
// to the shots and impacts it has heard, so each one sounds once.

#include "Client/Audio/SoundOutput.h"

#include "Core/Vector.h"
#include "Object/WeakObjectPtr.h"

#include <vector>

class AActor;
class ADefaultPlayerState;
class UWorld;

class FMatchSounds
{
public:
    explicit FMatchSounds(ISoundOutput& InOutput) : Output(InOutput) {}

    // After a frame of the player's machine; null (no match) stops the alarm and forgets the match.
    void Update(const UWorld* World);
    // Forgets what was heard and stops the alarm (the player left the match).
    void Reset();

    // Beyond this distance (world units) a sound keeps its lowest gain.
    static constexpr float FarDistance = 30000.f;
    static constexpr float FarGain = 0.2f;
    // A loss of health smaller than this in one frame is suffocation, not a hit.
    static constexpr float HitHealth = 2.f;
    // Oxygen gained in one frame that counts as a tank picked up.
    static constexpr float TankOxygen = 10.f;

private:
    struct FPlayerSnapshot
    {
        TWeakObjectPtr<ADefaultPlayerState> Player;
        int32 Kills = 0;
        int32 Deaths = 0;
        float Health = 0.f;
        float Oxygen = 0.f;
        int32 WeaponPickups = 0;
        int32 BoostPickups = 0;
    };

    void HearShots(const UWorld& World, const FVector& Ear);
    void HearImpacts(const UWorld& World, const FVector& Ear);
    void HearPlayer(ADefaultPlayerState* Player, const AActor* Ship);
    float GainAt(const FVector& Ear, const FVector& Where) const;

    ISoundOutput& Output;
    std::vector<TWeakObjectPtr<AActor>> ShotsHeard;
    std::vector<TWeakObjectPtr<AActor>> ImpactsHeard;
    FPlayerSnapshot Last;
    bool bAlarm = false;
};
