#pragma once
// A host and clients on the in-process network with the virtual clock, their net drivers wired into the
// machines' frames, and small replicated actors to watch: a map actor, a thing with one property of
// every type, and per player a controller (owner only), a pawn and a player state.

#include "Net/InProcessNetwork.h"
#include "Net/NetDriver.h"
#include "Net/RemoteCallLog.h"
#include "Runtime/Runtime.h"
#include "World/World.h"

#include <deque>
#include <memory>
#include <vector>

enum class ENetTestMode : uint8
{
    Idle,
    Busy,
    Broken,
};

struct FNetTestBox
{
    FVector Min;
    FVector Max;
    bool operator==(const FNetTestBox&) const = default;
};
KAZ_NET_STRUCT(FNetTestBox, Min, Max)

// One property of every type that crosses, and calls of each kind.
class ANetTestThing : public AActor
{
    KAZ_DECLARE_CLASS(ANetTestThing, AActor)

public:
    ANetTestThing();
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    int32 IntValue = 0;
    uint32 UIntValue = 0;
    float FloatValue = 0.f;
    bool BoolValue = false;
    FString StringValue;
    FName NameValue;
    FVector VectorValue;
    FRotator RotatorValue;
    FQuat QuatValue = FQuat::Identity;
    FTransform TransformValue;
    FNetTestBox BoxValue;
    AActor* Reference = nullptr;
    TWeakObjectPtr<AActor> WeakReference;
    ENetTestMode Mode = ENetTestMode::Idle;
    // Not replicated.
    int32 LocalOnly = 0;

    // What the multicast bodies saw: (sequence, IntValue at that moment).
    TArray<std::pair<int32, int32>> Seen;
    TArray<int32> SeenUnreliable;

    KAZ_REMOTE_CALL(RPC_Multi)
    virtual void RPC_Multi_Implementation(int32 Sequence);
    KAZ_REMOTE_CALL(RPC_MultiUnreliable)
    virtual void RPC_MultiUnreliable_Implementation(int32 Sequence);
};

class ANetTestMapActor : public AActor
{
    KAZ_DECLARE_CLASS(ANetTestMapActor, AActor)

public:
    ANetTestMapActor();
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    int32 Level = 0;
    int32 BeginPlays = 0;
    ENetRole RoleAtBeginPlay = ROLE_None;
    void BeginPlay() override;
};

class ANetTestPlayerState : public AActor
{
    KAZ_DECLARE_CLASS(ANetTestPlayerState, AActor)

public:
    ANetTestPlayerState();
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    FString PlayerName;
    int32 PlayerId = 0;
};

class ANetTestController : public AActor
{
    KAZ_DECLARE_CLASS(ANetTestController, AActor)

public:
    ANetTestController();
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    ANetTestPlayerState* PlayerState = nullptr;
    AActor* Pawn = nullptr;

    KAZ_REMOTE_CALL(RPC_ToOwner)
    virtual void RPC_ToOwner_Implementation(int32 Sequence, const FString& Text);
    KAZ_REMOTE_CALL(RPC_ServerSay)
    virtual void RPC_ServerSay_Implementation(int32 Sequence);
};

class ANetTestPawn : public AActor
{
    KAZ_DECLARE_CLASS(ANetTestPawn, AActor)

public:
    ANetTestPawn();
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    ANetTestPlayerState* PlayerState = nullptr;

    KAZ_REMOTE_CALL(RPC_Move)
    virtual void RPC_Move_Implementation(const FVector& Position, const FRotator& Rotation, float Time);
    bool RPC_Move_Validate(const FVector& Position, const FRotator& Rotation, float Time);
    KAZ_REMOTE_CALL(RPC_Fire)
    virtual void RPC_Fire_Implementation(int32 Weapon, AActor* Target);
    // Refuses negative weapons.
    bool RPC_Fire_Validate(int32 Weapon, AActor* Target);
};

// A still actor, dormant from its spawn, like a rock of the asteroid field: the server takes its size from
// SizeSource whenever the network reads it; every read and every properties item applied is counted.
class ANetTestRock : public AActor
{
    KAZ_DECLARE_CLASS(ANetTestRock, AActor)

public:
    ANetTestRock();
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    void PreReplication() override;
    void PostNetReceive() override;

    float Size = 1.f;
    float SizeSource = 1.f;
    int32 PreReplications = 0;
    int32 PostNetReceives = 0;
    // Size as it was in the last PostNetReceive, and whether begin-play had run by then.
    float SizeAtPostNetReceive = 0.f;
    bool bBegunAtFirstPostNetReceive = false;
};

class FNetTestRig
{
public:
    struct FClient
    {
        FString Name;
        FMachine* Machine = nullptr;
        std::unique_ptr<FNetDriver> Driver;
        int32 Welcomes = 0;
        int32 Travels = 0;
        TArray<FString> Refusals;
    };

    // Clients joining with the options given (one entry per client).
    FNetTestRig(uint32 Seed, const TArray<FString>& ClientOptions, const FNetConditions& Conditions = {});
    ~FNetTestRig();

    void Step(int32 Frames = 1) { Runtime.StepFrames(Frames); }
    // Steps until every client has joined (or Frames have passed).
    void StepUntilJoined(int32 Frames = 600);

    FMachine& Host() const { return *HostMachine; }
    FNetDriver& HostDriver() const { return *HostNet; }
    FClient& Client(int32 Index) { return Clients[static_cast<size_t>(Index)]; }
    int32 NumClients() const { return static_cast<int32>(Clients.size()); }
    // A client that connects now, joining with Options.
    FClient& AddClient(const FString& Options);
    // Drops a client: its driver and endpoint go, as when its program ends.
    void RemoveClient(int32 Index);
    // The server travels to the same map; clients follow and join again.
    void Travel();

    // The host's local player (logged in without a connection).
    ANetTestController* HostController = nullptr;
    // Server side: the player controllers made by Login, and those logged out, by connection options.
    TArray<FString> Logins;
    TArray<FString> Logouts;

    // The actors of a class in a machine's world, in spawn order.
    template <typename T> static TArray<T*> FindAll(FMachine& Machine)
    {
        TArray<T*> Found;
        if (UWorld* World = Machine.GetWorld())
        {
            for (const std::unique_ptr<AActor>& Actor : World->GetActorList())
            {
                if (!Actor->IsPendingKill() && Actor->IsA<T>())
                {
                    Found.Add(static_cast<T*>(Actor.get()));
                }
            }
        }
        return Found;
    }
    // The remote-call records of a machine.
    static TArray<FRemoteCallRecord> Records(FMachine& Machine, FName Function);

    FRuntime Runtime;
    FInProcessNetwork Network;

private:
    void SetUpClient(FClient& Client);
    void BuildMap(FMachine& Machine, FNetDriver& Driver);
    void WireFrame(FMachine& Machine, FNetDriver& Driver);
    ANetTestController* SpawnPlayer(UWorld& World, const FString& Name);

    FMachine* HostMachine = nullptr;
    std::unique_ptr<FNetDriver> HostNet;
    // A deque, so that a client added later moves none of those the hooks point at.
    std::deque<FClient> Clients;
    int32 NextPlayerId = 1;
};
