#pragma once
// FConnectionReplication: what the server knows one connection holds of the replicated actors: which it
// has open, with which role, and the property bytes it last received of each.

#include "Core/Types.h"
#include "World/EngineTypes.h"

#include <algorithm>
#include <span>
#include <vector>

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

struct FConnectionReplication
{
    // The connection may lack dormant actors (it joined, or its world was replaced): the next pass walks
    // every actor for it, not only the awake ones.
    bool bDormantSweep = true;
    // Indexed by actor id.
    std::vector<FActorShadow> Shadows;
    // Grows whenever an actor opens or closes on the connection.
    uint64 OpenSerial = 1;
    // Indexed by actor id, beside Shadows: the snapshot version of an actor that owns nothing, refers to
    // nothing and goes to everyone, when the connection holds that version as a simulated proxy; 0 when
    // not known. Kept apart and small so that a pass over many still actors reads little memory.
    std::vector<uint64> SettledVersions;

    // The shadow of an actor, the tables grown to hold it (Shadows and SettledVersions always have the
    // same size).
    FActorShadow& GetShadow(uint32 Id)
    {
        if (Id >= Shadows.size()) [[unlikely]]
        {
            Grow(Id);
        }
        return Shadows[Id];
    }
    bool IsOpen(uint32 Id) const { return Id < Shadows.size() && Shadows[Id].bOpen; }
    // The world was replaced: nothing is held any more.
    void Forget()
    {
        Shadows.clear();
        SettledVersions.clear();
        bDormantSweep = true;
    }

private:
    void Grow(uint32 Id)
    {
        Shadows.resize(std::max<size_t>(Id + 1, Shadows.size() * 2));
        SettledVersions.resize(Shadows.size(), 0);
    }
};
