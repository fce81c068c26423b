#pragma once
// How the replication layer's messages are framed, written and read here only: a message's header (the
// epoch) and its items (kind, length, bytes). NetProtocol.h describes the layout.

#include "Net/NetProtocol.h"
#include "Net/NetReader.h"
#include "Net/NetWriter.h"

#include <cstring>
#include <span>

namespace NetMessages
{
// A message is closed and a new one begun once it holds this much, so that no message nears the
// transport's limit.
inline constexpr int32 SoftLimit = 64 * 1024;
// An item's length fits its one length byte below this; from it on, the byte holds it and a uint32 the
// length follows.
inline constexpr uint8 LongLength = 255;

// Begins a message of the world Epoch.
inline void WriteHeader(FNetWriter& Message, uint16 Epoch)
{
    uint8* Out = Message.Grow(2);
    Out[0] = static_cast<uint8>(Epoch & 0xFF);
    Out[1] = static_cast<uint8>(Epoch >> 8);
}

// Appends one item (kind, length, bytes) to a message.
inline void AppendItem(FNetWriter& Message, ENetItem Kind, std::span<const uint8> Bytes)
{
    const size_t Size = Bytes.size();
    const bool bShortLength = Size < LongLength;
    uint8* Out = Message.Grow((bShortLength ? 2 : 6) + Size);
    *Out++ = static_cast<uint8>(Kind);
    if (bShortLength)
    {
        *Out++ = static_cast<uint8>(Size);
    }
    else
    {
        *Out++ = LongLength;
        FNetWriter::StoreUInt32(Out, static_cast<uint32>(Size));
        Out += 4;
    }
    if (Size > 0)
    {
        std::memcpy(Out, Bytes.data(), Size);
    }
}

// The items' bodies, each written and read by one pair of functions. A reader returns false (and the
// reader has failed) when the body is cut short, too long or holds a value the layout does not allow.

// Hello and Join: the client's URL options. Refused: the refusal's text.
inline void WriteText(FNetWriter& Item, const FString& Text)
{
    Item.Write(Text);
}
inline bool ReadText(FNetReader& Item, FString& OutText)
{
    Item.Read(OutText);
    return Item.CheckAtEnd();
}

// Welcome and Travel: the URL to load and the epoch of its world.
inline void WriteWorld(FNetWriter& Item, const FString& Url, uint16 Epoch)
{
    Item.Write(Url);
    Item.Write(Epoch);
}
inline bool ReadWorld(FNetReader& Item, FString& OutUrl, uint16& OutEpoch)
{
    Item.Read(OutUrl);
    Item.Read(OutEpoch);
    return Item.CheckAtEnd();
}

struct FSpawnItem
{
    FNetObjectId Id;
    FString ClassName;
    bool bStartup = false;
    FName Name;
    FVector Location;
    FRotator Rotation;
    uint8 Role = 0;
};
inline void WriteSpawn(FNetWriter& Item, FNetObjectId Id, const FString& ClassName, bool bStartup,
                       const FName& Name, const FVector& Location, const FRotator& Rotation, uint8 Role)
{
    Item.Write(Id);
    Item.Write(ClassName);
    Item.Write(bStartup);
    Item.Write(Name);
    Item.Write(Location);
    Item.Write(Rotation);
    Item.Write(Role);
}
inline bool ReadSpawn(FNetReader& Item, FSpawnItem& Out)
{
    Item.Read(Out.Id);
    Item.Read(Out.ClassName);
    Item.Read(Out.bStartup);
    Item.Read(Out.Name);
    Item.Read(Out.Location);
    Item.Read(Out.Rotation);
    Item.Read(Out.Role);
    return Item.CheckAtEnd();
}

// Properties: a header, then Count entries of a property index and the property's value. A class has
// fewer properties than MovementPropertyIndex, so the count and the indices fit 16 bits.
inline void WritePropertiesHeader(FNetWriter& Item, FNetObjectId Id, bool bInitial, size_t Count)
{
    Item.Write(Id);
    Item.Write(bInitial);
    Item.Write(static_cast<uint16>(Count));
}
inline bool ReadPropertiesHeader(FNetReader& Item, FNetObjectId& OutId, bool& OutInitial, uint32& OutCount)
{
    Item.Read(OutId);
    Item.Read(OutInitial);
    OutCount = Item.Read<uint16>();
    return Item.IsOk();
}
inline void WritePropertyIndex(FNetWriter& Item, uint16 Index)
{
    Item.Write(Index);
}
inline bool ReadPropertyIndex(FNetReader& Item, uint32& OutIndex)
{
    OutIndex = Item.Read<uint16>();
    return Item.IsOk();
}

// Role: the actor's new role on the client.
inline void WriteRole(FNetWriter& Item, FNetObjectId Id, uint8 Role)
{
    Item.Write(Id);
    Item.Write(Role);
}
inline bool ReadRole(FNetReader& Item, FNetObjectId& OutId, uint8& OutRole)
{
    Item.Read(OutId);
    Item.Read(OutRole);
    return Item.CheckAtEnd();
}

// Destroy: the actor that goes.
inline void WriteDestroy(FNetWriter& Item, FNetObjectId Id)
{
    Item.Write(Id);
}
inline bool ReadDestroy(FNetReader& Item, FNetObjectId& OutId)
{
    Item.Read(OutId);
    return Item.CheckAtEnd();
}

// Call: a header (the actor, the call's id), then the call's arguments as its payload writes them.
inline void WriteCallHeader(FNetWriter& Item, FNetObjectId Id, uint32 FunctionId)
{
    Item.Write(Id);
    Item.Write(FunctionId);
}
inline bool ReadCallHeader(FNetReader& Item, FNetObjectId& OutId, uint32& OutFunctionId)
{
    Item.Read(OutId);
    Item.Read(OutFunctionId);
    return Item.IsOk();
}
} // namespace NetMessages

// Reads a message: its header, then its items one by one. Nothing is read past the message's end; a
// header or item cut short makes the message malformed, and nothing after it is read.
class FNetMessageReader
{
public:
    explicit FNetMessageReader(std::span<const uint8> Bytes, FNetRejectCounters* InRejects = nullptr)
        : Reader(Bytes, InRejects), Rejects(InRejects)
    {
    }

    // The message's epoch; false when the message is too short to hold one.
    bool ReadHeader(uint16& OutEpoch);

    enum class EItem : uint8
    {
        Item,
        End,
        Malformed,
    };
    // The next item's kind (as it came: it may name no kind) and a reader over its bytes alone.
    EItem Next(uint8& OutKind, FNetReader& OutItem);

private:
    FNetReader Reader;
    FNetRejectCounters* Rejects;
};
