#pragma once
// APlayerControllerNetwork: the native base of the players' ships (a pawn, despite its name). It
// replaces the engine's movement replication:
//
// - the machine whose player flies the ship samples it every frame and relays it through the server
//   to every machine, stamped with the synchronised clock; every other machine draws the ship 75 ms in
//   the past, between the two received samples around that moment (never ahead of the newest);
// - a client keeps its synchronised clock by asking the server's real time at most every 0.5 s; the
//   offset is held per machine and kept across ships and matches;
// - a shot fired by the ship's scripts goes to the server, which has the match game state spawn it on
//   every machine. The server only fires a shot in the name of the ship's own player, and no faster
//   than the weapon fires (GetFireIntervalSeconds, with an allowance for jitter); a client whose ship
//   keeps firing faster is disconnected.
//
// The class leaves bReplicates off; the ship content that derives from it switches it on.

#include "Ships/FireRateLimit.h"
#include "Ships/MovementSample.h"

#include "Core/Array.h"
#include "Framework/Pawn.h"
#include "Net/RemoteFunction.h"

class APlayerState;
class UWorld;

class APlayerControllerNetwork : public APawn
{
    KAZ_DECLARE_CLASS(APlayerControllerNetwork, APawn)

public:
    APlayerControllerNetwork();

    void Tick(float DeltaSeconds) override;

    // Every pawn's location in the world's order (the origin for a pawn without root component).
    TArray<FVector> GetPawnsLocation() const;

    // Fires a shot in the name of this ship's player: at once on the server, through the server from a
    // client. Nothing without a player state.
    void NotifyFire(const FVector& origin, const FRotator& rotation, int32 weaponType, int32 targetId);

    // A non-null player state becomes the pawn's.
    void SetPlayerState(APlayerState* _NewPlayerState);

    // Seconds between two shots of the weapon, for the server's rate check; 0 (the default) checks
    // nothing. The ship content knows its weapons.
    virtual float GetFireIntervalSeconds(int32 weaponType) const;
    // The server's record of the shots it admitted and turned away for this ship.
    const FFireRateLimit& GetFireRateLimit() const { return m_FireRateLimit; }

    KAZ_REMOTE_CALL(RPC_NotifyFire)
    virtual void RPC_NotifyFire_Implementation(const FVector& origin, const FRotator& rotation,
                                               int32 weaponType, int32 targetId, int32 ownerId);
    bool RPC_NotifyFire_Validate(const FVector& origin, const FRotator& rotation, int32 weaponType,
                                 int32 targetId, int32 ownerId);

    KAZ_REMOTE_CALL(RPC_NotifyMovement)
    virtual void RPC_NotifyMovement_Implementation(const FVector& position, const FRotator& rotation,
                                                   float time);
    bool RPC_NotifyMovement_Validate(const FVector& position, const FRotator& rotation, float time);

    KAZ_REMOTE_CALL(RPC_ReplicateMovement)
    virtual void RPC_ReplicateMovement_Implementation(const FVector& position, const FRotator& rotation,
                                                      float time);
    // RPC_ReplicateMovement's receiver: a client's way from the wire to the history.
    static bool ReceiveReplicatedMovement(AActor& Target, FNetReader& Reader);

    KAZ_REMOTE_CALL(RPC_SyncTimeResquest)
    virtual void RPC_SyncTimeResquest_Implementation();
    bool RPC_SyncTimeResquest_Validate();

    KAZ_REMOTE_CALL(RPC_SyncTimeReply)
    virtual void RPC_SyncTimeReply_Implementation(float serverTime);

    // The current machine's clock offset: added to a client's real time to read the server's.
    static float GetClockOffset();
    static void SetClockOffset(float Offset);

    // The clock the samples are stamped with: the real time on the server, the real time plus the
    // offset on a client.
    float GetSynchronizedTime() const;

    int32 GetMovementSampleCount() const { return m_MovementSampleCount; }
    // Index 0 is the newest.
    const MovementSample& GetMovementSample(int32 Index) const
    {
        return m_MovementSamples[(m_NewestSample + Index) % MaxMovementSamples];
    }
    float GetLastSyncRequestTime() const { return m_LastSyncRequestTime; }

    static constexpr int32 MaxMovementSamples = 60;
    static constexpr float InterpolationDelaySeconds = 0.075f;
    static constexpr float SyncRequestIntervalSeconds = 0.5f;

protected:
    // Places a ship flown elsewhere at the render time, from the received samples.
    void InterpolateMovement(float SynchronizedTime);

    int32 m_MovementSampleCount = 0;
    // A ring: the newest sample is in slot m_NewestSample, the next older ones follow it (wrapping), so
    // a new sample takes the oldest one's slot and nothing moves.
    MovementSample m_MovementSamples[MaxMovementSamples];
    float m_LastSyncRequestTime = -0.5f;
    int32 m_NewestSample = 0;

private:
    // The body of RPC_ReplicateMovement, which its receiver shares.
    void StoreMovementSample(const FVector& position, const FRotator& rotation, float time);

    // Server: closes the connection that owns this ship (the listen host's own ship has none).
    void CutOffOwner(UWorld& World);

    // The rotation the newest sample arrived with, before it became a quaternion.
    FRotator m_NewestRotation;
    FFireRateLimit m_FireRateLimit;
    // Set once the owner's shots were found flooding; the connection is closed on the next tick, out of
    // the message handling that found it.
    bool m_bCutOffOwner = false;
};
