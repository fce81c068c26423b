#include "Ships/PlayerControllerNetwork.h"

#include "GameModes/DeathMatch_GameState.h"

#include "Core/DebugMessage.h"
#include "Core/Log.h"
#include "Core/MachineContext.h"
#include "Framework/PlayerState.h"
#include "Net/NetDriver.h"
#include "World/World.h"

#include <cstring>

KAZ_IMPLEMENT_CLASS(APlayerControllerNetwork)
KAZ_IMPLEMENT_REMOTE_CALL_VALIDATED(APlayerControllerNetwork, RPC_NotifyFire, Server, Reliable, "origin",
                                    "rotation", "weaponType", "targetId", "ownerId")
KAZ_IMPLEMENT_REMOTE_CALL_VALIDATED(APlayerControllerNetwork, RPC_NotifyMovement, Server, Unreliable,
                                    "position", "rotation", "time")
KAZ_IMPLEMENT_REMOTE_CALL_RECEIVED(APlayerControllerNetwork, RPC_ReplicateMovement, Multicast, Unreliable,
                                   &APlayerControllerNetwork::ReceiveReplicatedMovement, "position",
                                   "rotation", "time")
KAZ_IMPLEMENT_REMOTE_CALL_VALIDATED(APlayerControllerNetwork, RPC_SyncTimeResquest, Server, Reliable)
KAZ_IMPLEMENT_REMOTE_CALL(APlayerControllerNetwork, RPC_SyncTimeReply, Client, Reliable, "serverTime")

namespace
{
// The ships' clock offset of one machine: every ship of the machine shares it, and it outlives them.
struct FShipClock
{
    float s_ClockOffset = 0.f;
};

FShipClock& ShipClock()
{
    return FMachineContext::Current().GetLocal<FShipClock>();
}
} // namespace

APlayerControllerNetwork::APlayerControllerNetwork()
{
    PrimaryActorTick.bCanEverTick = true;
    bReplicates = false;
    bNetUseOwnerRelevancy = false;
    bReplicateMovement = false;
}

float APlayerControllerNetwork::GetClockOffset()
{
    return ShipClock().s_ClockOffset;
}

void APlayerControllerNetwork::SetClockOffset(float Offset)
{
    ShipClock().s_ClockOffset = Offset;
}

float APlayerControllerNetwork::GetSynchronizedTime() const
{
    const UWorld* World = GetWorld();
    if (!World)
    {
        return 0.f;
    }
    const float Now = World->GetRealTimeSeconds();
    return World->IsServer() ? Now : Now + GetClockOffset();
}

void APlayerControllerNetwork::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);

    UWorld* World = GetWorld();
    if (!World)
    {
        DebugMessage(-1, 30.f, EDebugColor::Red, "APlayerControllerNetwork world == nullptr");
        return;
    }
    const float Now = World->GetRealTimeSeconds();
    const float Synchronized = World->IsServer() ? Now : Now + GetClockOffset();

    if (m_bCutOffOwner)
    {
        CutOffOwner(*World);
        return;
    }
    if (!IsLocallyControlled())
    {
        InterpolateMovement(Synchronized);
        return;
    }

    const FVector Location = GetActorLocation();
    const FRotator Rotation = GetActorRotation();
    if (World->IsServer())
    {
        RPC_ReplicateMovement(Location, Rotation, Synchronized);
        return;
    }
    RPC_NotifyMovement(Location, Rotation, Synchronized);
    if (Now > m_LastSyncRequestTime + SyncRequestIntervalSeconds)
    {
        m_LastSyncRequestTime = Now;
        RPC_SyncTimeResquest();
    }
}

void APlayerControllerNetwork::InterpolateMovement(float SynchronizedTime)
{
    const int32 Count = m_MovementSampleCount;
    if (Count <= 0)
    {
        return;
    }
    const float RenderTime = SynchronizedTime - InterpolationDelaySeconds;

    // The newest sample at or before the render time; the oldest when every sample is later. The walk
    // follows the ring's slots from the newest one.
    int32 Older = Count - 1;
    int32 Slot = m_NewestSample;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        if (RenderTime >= m_MovementSamples[Slot].time)
        {
            Older = Index;
            break;
        }
        Slot = Slot + 1 < MaxMovementSamples ? Slot + 1 : 0;
    }
    const int32 Newer = Older > 0 ? Older - 1 : 0;
    const MovementSample& From = GetMovementSample(Older);
    const MovementSample& To = GetMovementSample(Newer);

    // Past the newest sample the ship stands still (From and To are the same); before the oldest it
    // runs backwards along the two oldest (alpha below 0).
    const float Span = To.time - From.time;
    const float Alpha = Span > 0.0001f ? (RenderTime - From.time) / Span : 0.f;

    // The blend of the two rotations places the ship as it is: going through a rotator and back would
    // cost two conversions and only round it differently.
    const FVector Position = From.position + (To.position - From.position) * Alpha;
    SetActorLocationAndRotation(Position, FQuat::Slerp(From.rotation, To.rotation, Alpha), false);
}

namespace
{
template <typename T> bool SameBits(const T& A, const T& B)
{
    return std::memcmp(&A, &B, sizeof(T)) == 0;
}
} // namespace

void APlayerControllerNetwork::RPC_ReplicateMovement_Implementation(const FVector& position,
                                                                    const FRotator& rotation, float time)
{
    StoreMovementSample(position, rotation, time);
}

bool APlayerControllerNetwork::ReceiveReplicatedMovement(AActor& Target, FNetReader& Reader)
{
    // Every ship's sample reaches every machine every frame: read as the call's arguments are written
    // (position, rotation, time), straight into the history.
    FVector Position;
    FRotator Rotation;
    float Time = 0.f;
    Reader.Read(Position);
    Reader.Read(Rotation);
    Reader.Read(Time);
    if (!Reader.CheckAtEnd())
    {
        return false;
    }
    static_cast<APlayerControllerNetwork&>(Target).StoreMovementSample(Position, Rotation, Time);
    return true;
}

void APlayerControllerNetwork::StoreMovementSample(const FVector& position, const FRotator& rotation,
                                                   float time)
{
    // A ship never takes back its own movement.
    if (IsLocallyControlled())
    {
        return;
    }
    // The slot before the newest: free while the history fills, the oldest sample's once it is full.
    // A ship that does not turn sends the same rotation sample after sample: its quaternion is the
    // newest sample's again.
    const bool bSameRotation = m_MovementSampleCount > 0 && SameBits(m_NewestRotation, rotation);
    const FQuat Rotation = bSameRotation ? m_MovementSamples[m_NewestSample].rotation : rotation.Quaternion();
    m_NewestRotation = rotation;
    m_NewestSample = (m_NewestSample + MaxMovementSamples - 1) % MaxMovementSamples;
    m_MovementSamples[m_NewestSample] = MovementSample{time, position, Rotation};
    m_MovementSampleCount =
        m_MovementSampleCount < MaxMovementSamples ? m_MovementSampleCount + 1 : MaxMovementSamples;
}

void APlayerControllerNetwork::RPC_NotifyMovement_Implementation(const FVector& position,
                                                                 const FRotator& rotation, float time)
{
    // Relayed as the client stamped it.
    RPC_ReplicateMovement(position, rotation, time);
}

bool APlayerControllerNetwork::RPC_NotifyMovement_Validate(const FVector&, const FRotator&, float)
{
    return true;
}

void APlayerControllerNetwork::RPC_SyncTimeResquest_Implementation()
{
    if (const UWorld* World = GetWorld())
    {
        RPC_SyncTimeReply(World->GetRealTimeSeconds());
    }
}

bool APlayerControllerNetwork::RPC_SyncTimeResquest_Validate()
{
    return true;
}

void APlayerControllerNetwork::RPC_SyncTimeReply_Implementation(float serverTime)
{
    // Measured against the latest request, whichever request this reply answers.
    SetClockOffset(serverTime - m_LastSyncRequestTime);
}

void APlayerControllerNetwork::NotifyFire(const FVector& origin, const FRotator& rotation, int32 weaponType,
                                          int32 targetId)
{
    const APlayerState* State = GetPlayerState();
    if (!State)
    {
        return;
    }
    const int32 OwnerId = State->PlayerId;
    if (Role >= ROLE_Authority)
    {
        RPC_NotifyFire_Implementation(origin, rotation, weaponType, targetId, OwnerId);
        return;
    }
    RPC_NotifyFire(origin, rotation, weaponType, targetId, OwnerId);
}

void APlayerControllerNetwork::RPC_NotifyFire_Implementation(const FVector& origin, const FRotator& rotation,
                                                             int32 weaponType, int32 targetId, int32 ownerId)
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    // The owner id comes from the client: a shot is only ever fired in the name of the ship's own
    // player, so nobody can claim another's kills.
    const APlayerState* State = GetPlayerState();
    if (!State || State->PlayerId != ownerId)
    {
        KAZ_LOG("APlayerControllerNetwork::RPC_NotifyFire ownerId %d is not this ship's player (%d)", ownerId,
                State ? State->PlayerId : -1);
        return;
    }
    // Each shot spawns a projectile and a call to every machine: one faster than the weapon fires is
    // dropped here, before it costs anything.
    if (!m_FireRateLimit.Admit(World->GetRealTimeSeconds(), GetFireIntervalSeconds(weaponType)))
    {
        if (m_FireRateLimit.IsFlooding() && !m_bCutOffOwner)
        {
            KAZ_LOG("APlayerControllerNetwork::RPC_NotifyFire player %d fires too fast (%d shots dropped): "
                    "disconnecting",
                    ownerId, static_cast<int32>(m_FireRateLimit.GetRejectedShots()));
            m_bCutOffOwner = true;
        }
        return;
    }
    ADeathMatch_GameState* GameState = Cast<ADeathMatch_GameState>(World->GetGameState());
    if (!GameState)
    {
        DebugMessage(-1, 2.f, EDebugColor::Blue, "ADeathMatch_GameState is nullptr");
        return;
    }
    const FTransform Transform(rotation.Quaternion(), origin, FVector(1.f, 1.f, 1.f));
    GameState->SpawnProjectile(weaponType, ownerId, targetId, Transform);
}

float APlayerControllerNetwork::GetFireIntervalSeconds(int32) const
{
    return 0.f;
}

void APlayerControllerNetwork::CutOffOwner(UWorld& World)
{
    m_bCutOffOwner = false;
    FNetDriver* Driver = World.GetNetDriver();
    FNetConnection* Connection = Driver ? Driver->GetOwningConnection(this) : nullptr;
    if (Connection)
    {
        // Closing destroys this ship with the rest of the connection's actors: nothing of it is used after.
        Driver->CloseConnection(Connection->GetId());
    }
}

bool APlayerControllerNetwork::RPC_NotifyFire_Validate(const FVector&, const FRotator&, int32, int32, int32)
{
    return true;
}

TArray<FVector> APlayerControllerNetwork::GetPawnsLocation() const
{
    TArray<FVector> Locations;
    const UWorld* World = GetWorld();
    if (!World)
    {
        return Locations;
    }
    for (FConstPawnIterator It = World->GetPawnIterator(); It; ++It)
    {
        if (const APawn* Pawn = It->Get())
        {
            Locations.Add(Pawn->GetActorLocation());
        }
    }
    return Locations;
}

void APlayerControllerNetwork::SetPlayerState(APlayerState* _NewPlayerState)
{
    if (_NewPlayerState)
    {
        PlayerState = _NewPlayerState;
    }
}
