#pragma once
// FNetConnection: the server's view of one client (on a client, its one connection to the server): where
// it stands in joining, its URL options, its player controller, which replicated actors it has and what
// it last received of each, and what is waiting to be sent on it.

#include "Core/String.h"
#include "Net/NetEndpoint.h"
#include "Net/NetWriter.h"
#include "Object/WeakObjectPtr.h"
#include "World/EngineTypes.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

class AActor;

enum class ENetConnectionState : uint8
{
    // The transport connection is open; nothing has been said yet.
    Open,
    // Server: the join request passed PreLogin and the map was named; waiting for the client's join.
    // Client: the request was sent, or the map was named and is being loaded.
    Welcomed,
    // Logged in: the player's world is replicated over it.
    Joined,
    // Refused by the server; it closes once the refusal has gone out.
    Refused,
    Closed,
};

// "Open", "Welcomed", ...
const char* GetConnectionStateName(ENetConnectionState State);

class FNetConnection
{
public:
    FNetConnection(FConnectionId InId, FString InRemoteAddress)
        : Id(InId), RemoteAddress(std::move(InRemoteAddress))
    {
    }

    FConnectionId GetId() const { return Id; }
    const FString& GetRemoteAddress() const { return RemoteAddress; }
    ENetConnectionState GetState() const { return State; }
    bool IsJoined() const { return State == ENetConnectionState::Joined; }
    // The URL options the client joined with ("?Name=Bob?Team=1"; as the client gave them).
    const FString& GetOptions() const { return Options; }

    // The player controller that Login made for this connection (null before, or after it is gone).
    // Every actor whose owner chain reaches it belongs to this connection.
    AActor* GetPlayerController() const { return PlayerController.Get(); }
    void SetPlayerController(AActor* Controller) { PlayerController = Controller; }

private:
    friend class FNetDriver;

    // What the connection last received of one actor.
    struct FActorShadow
    {
        bool bOpen = false;
        ENetRole SentRole = ROLE_None;
        // Per property: the bytes last sent, and how many of the actors they refer to the connection had
        // open then. A reference to an actor the connection does not have reads as none there, so the
        // property is sent again when that count changes (the actor opened), and only then: a reference
        // to an actor this connection never receives (another player's controller) is not resent.
        // The bytes sit in one buffer, slot after slot, so that bringing a connection up to date touches
        // little memory.
        std::vector<uint8> ValueBytes;
        // Slot I's bytes are [ValueOffsets[I], ValueOffsets[I + 1]); empty before anything was sent.
        std::vector<uint32> ValueOffsets;
        std::vector<uint32> OpenReferences;

        bool HasValues() const { return !ValueOffsets.empty(); }
        size_t NumValues() const { return ValueOffsets.empty() ? 0 : ValueOffsets.size() - 1; }
        std::span<const uint8> GetValue(size_t Slot) const
        {
            return std::span<const uint8>(ValueBytes)
                .subspan(ValueOffsets[Slot], ValueOffsets[Slot + 1] - ValueOffsets[Slot]);
        }
        // Count empty slots.
        void ResetValues(size_t Count)
        {
            ValueBytes.clear();
            ValueOffsets.assign(Count + 1, 0);
            OpenReferences.assign(Count, 0);
        }
        void SetValue(size_t Slot, std::span<const uint8> Bytes)
        {
            const uint32 Start = ValueOffsets[Slot];
            const uint32 Old = ValueOffsets[Slot + 1] - Start;
            const uint32 New = static_cast<uint32>(Bytes.size());
            if (New != Old)
            {
                // A value of another length (a string): the slots after it move.
                const auto Place = ValueBytes.begin() + Start;
                if (New > Old)
                {
                    ValueBytes.insert(Place + Old, New - Old, 0);
                }
                else
                {
                    ValueBytes.erase(Place + New, Place + Old);
                }
                for (size_t Next = Slot + 1; Next < ValueOffsets.size(); ++Next)
                {
                    ValueOffsets[Next] = ValueOffsets[Next] + New - Old;
                }
            }
            std::copy(Bytes.begin(), Bytes.end(), ValueBytes.begin() + Start);
        }
        // The actor's snapshot version that the values were last brought up to, and the connection's
        // OpenSerial then: while the actor's snapshot keeps that version and no actor opened or closed on
        // the connection since (or the actor refers to none), nothing needs comparing.
        uint64 SyncedVersion = 0;
        uint64 SyncedOpenSerial = 0;
    };

    FConnectionId Id;
    FString RemoteAddress;
    ENetConnectionState State = ENetConnectionState::Open;
    FString Options;
    TWeakObjectPtr<AActor> PlayerController;
    // Server: a join that waits for a world to be bound.
    bool bJoinPending = false;
    // Client: the map was named; the join was asked for.
    bool bWelcomeReceived = false;
    bool bJoinSent = false;
    // Server: the connection may lack dormant actors (it joined, or its world was replaced): the next pass
    // walks every actor for it, not only the awake ones.
    bool bDormantSweep = true;
    // Indexed by actor id.
    std::vector<FActorShadow> Shadows;
    // Grows whenever an actor opens or closes on the connection.
    uint64 OpenSerial = 1;
    // Indexed by actor id, beside Shadows: the snapshot version of an actor that owns nothing, refers to
    // nothing and goes to everyone, when the connection holds that version as a simulated proxy; 0 when
    // not known. Kept apart and small so that a pass over many still actors reads little memory.
    std::vector<uint64> SettledVersions;
    // The messages being built for the next flush, per channel: the one open, and the first NumReady of
    // Ready closed. The buffers stay from flush to flush (a sent one becomes the room of a later one), so
    // that building messages allocates nothing once they have grown to the traffic's size.
    FNetWriter Pending[MessageChannelCount];
    TArray<FNetWriter> Ready[MessageChannelCount];
    size_t NumReady[MessageChannelCount] = {};
};
