// Every message kind, encoded as the replication layer sends it, against the layout NetProtocol.h gives
// byte for byte (spelled out here without the writer), and read back.

#include "Net/NetMessages.h"
#include "World/EngineTypes.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

namespace
{
// The documented layout, built by hand.
struct FExpected
{
    // Open to the test below, which appends a whole case body to it behind the message header.
    TArray<uint8> Bytes;

    // The other builders all come down to this one. Each returns the object itself, so a layout
    // reads left to right in wire order.
    FExpected& U8(uint8 Value)
    {
        Bytes.push_back(Value);
        return *this;
    }
    // Low byte first, by shifting and not by copying memory, so the result doesn't depend on the
    // machine's own byte order: 0x0102 gives 02 01.
    FExpected& U16(uint16 Value) { return U8(static_cast<uint8>(Value)).U8(static_cast<uint8>(Value >> 8)); }
    FExpected& U32(uint32 Value)
    {
        // The low half goes first as well, so 0x01020304 becomes 04 03 02 01.
        return U16(static_cast<uint16>(Value)).U16(static_cast<uint16>(Value >> 16));
    }
    // The bit pattern of the float, not its value converted to an integer: 1.0f is 0x3F800000 and
    // goes out as 00 00 80 3F.
    FExpected& F32(float Value) { return U32(std::bit_cast<uint32>(Value)); }
    FExpected& Text(const char16_t* Units)
    {
        const std::u16string String(Units);
        // The length counts 16-bit units, not bytes, and no terminator follows the text. "AB"
        // gives 02 00 00 00 41 00 42 00.
        U32(static_cast<uint32>(String.size()));
        for (const char16_t Unit : String)
        {
            U16(static_cast<uint16>(Unit));
        }
        return *this;
    }
    FExpected& Floats(float A, float B, float C) { return F32(A).F32(B).F32(C); }
};

// One message kind seen from three sides. Encode and Body must agree byte for byte, and Decode
// must get back the values Encode was given, so a mistake made the same way in writer and reader
// still shows against Body.
struct FWireCase
{
    ENetItem Kind;
    std::function<void(FNetWriter&)> Encode;
    FExpected Body;
    // Reads the body back and checks what it holds.
    std::function<void(FNetReader&)> Decode;
};
} // namespace

TEST(WireFormat, EveryMessageKindIsLaidOutAsDocumented)
{
    // Four different bytes, so that an id written or read in the wrong byte order can't pass.
    const FNetObjectId Id(0x01020304);
    const FWireCase Cases[] = {
        {ENetItem::Hello, [](FNetWriter& W) { NetMessages::WriteText(W, "?Name=A"); },
         FExpected().Text(u"?Name=A"),
         [](FNetReader& R)
         {
             FString Options;
             ASSERT_TRUE(NetMessages::ReadText(R, Options));
             EXPECT_EQ(Options, "?Name=A");
         }},
        {ENetItem::Welcome, [](FNetWriter& W) { NetMessages::WriteWorld(W, "/M", 0x0A0B); },
         FExpected().Text(u"/M").U16(0x0A0B),
         [](FNetReader& R)
         {
             FString Url;
             uint16 Epoch = 0;
             ASSERT_TRUE(NetMessages::ReadWorld(R, Url, Epoch));
             EXPECT_EQ(Url, "/M");
             EXPECT_EQ(Epoch, 0x0A0B);
         }},
        {ENetItem::Refused, [](FNetWriter& W) { NetMessages::WriteText(W, "Full"); },
         FExpected().Text(u"Full"),
         [](FNetReader& R)
         {
             FString Text;
             ASSERT_TRUE(NetMessages::ReadText(R, Text));
             EXPECT_EQ(Text, "Full");
         }},
        {ENetItem::Join, [](FNetWriter& W) { NetMessages::WriteText(W, "?B"); }, FExpected().Text(u"?B"),
         [](FNetReader& R)
         {
             FString Options;
             ASSERT_TRUE(NetMessages::ReadText(R, Options));
             EXPECT_EQ(Options, "?B");
         }},
        {ENetItem::Joined, [](FNetWriter&) {}, FExpected(),
         [](FNetReader& R) { EXPECT_TRUE(R.CheckAtEnd()); }},
        {ENetItem::Travel, [](FNetWriter& W) { NetMessages::WriteWorld(W, "/T", 7); },
         FExpected().Text(u"/T").U16(7),
         [](FNetReader& R)
         {
             FString Url;
             uint16 Epoch = 0;
             ASSERT_TRUE(NetMessages::ReadWorld(R, Url, Epoch));
             EXPECT_EQ(Epoch, 7);
         }},
        {ENetItem::Spawn,
         [&](FNetWriter& W)
         {
             // The longest body of the table: 4 bytes of id, 8 for "AB", 1 for the flag, 6 for
             // "N", 12 each for location and rotation and 1 for the role make 44.
             NetMessages::WriteSpawn(W, Id, "AB", true, FName("N"), FVector(1, 2, 3), FRotator(4, 5, 6),
                                     ROLE_AutonomousProxy);
         },
         FExpected().U32(0x01020304).Text(u"AB").U8(1).Text(u"N").Floats(1, 2, 3).Floats(4, 5, 6).U8(2),
         [&](FNetReader& R)
         {
             NetMessages::FSpawnItem Spawn;
             ASSERT_TRUE(NetMessages::ReadSpawn(R, Spawn));
             EXPECT_EQ(Spawn.Id, Id);
             EXPECT_EQ(Spawn.ClassName, "AB");
             EXPECT_TRUE(Spawn.bStartup);
             EXPECT_EQ(Spawn.Name, FName("N"));
             EXPECT_EQ(Spawn.Location, FVector(1, 2, 3));
             EXPECT_EQ(Spawn.Rotation, FRotator(4, 5, 6));
             EXPECT_EQ(Spawn.Role, ROLE_AutonomousProxy);
         }},
        {ENetItem::Properties,
         [&](FNetWriter& W)
         {
             // The count must match the index and value pairs written after it, here 2. The values
             // carry neither type nor length, so a reader has to know from the index what to read
             // next.
             NetMessages::WritePropertiesHeader(W, Id, true, 2);
             NetMessages::WritePropertyIndex(W, 3);
             W.Write(int32{5});
             // This index goes out as 0xFFFF, and two values follow it instead of one: location,
             // then rotation.
             NetMessages::WritePropertyIndex(W, MovementPropertyIndex);
             W.Write(FVector(1, 2, 3));
             W.Write(FRotator(4, 5, 6));
         },
         FExpected().U32(0x01020304).U8(1).U16(2).U16(3).U32(5).U16(0xFFFF).Floats(1, 2, 3).Floats(4, 5, 6),
         [&](FNetReader& R)
         {
             FNetObjectId ReadId;
             bool bInitial = false;
             uint32 Count = 0;
             uint32 Index = 0;
             ASSERT_TRUE(NetMessages::ReadPropertiesHeader(R, ReadId, bInitial, Count));
             EXPECT_EQ(ReadId, Id);
             EXPECT_TRUE(bInitial);
             EXPECT_EQ(Count, 2u);
             ASSERT_TRUE(NetMessages::ReadPropertyIndex(R, Index));
             EXPECT_EQ(Index, 3u);
             // Read with the type it was written with. Another size would leave the reader in the
             // middle of a value and spoil everything after it.
             EXPECT_EQ(R.Read<int32>(), 5);
             ASSERT_TRUE(NetMessages::ReadPropertyIndex(R, Index));
             EXPECT_EQ(Index, MovementPropertyIndex);
             EXPECT_EQ(R.Read<FVector>(), FVector(1, 2, 3));
             EXPECT_EQ(R.Read<FRotator>(), FRotator(4, 5, 6));
             // The values are read here one by one, so this shows that they used up the body
             // exactly.
             EXPECT_TRUE(R.CheckAtEnd());
         }},
        {ENetItem::Role, [&](FNetWriter& W) { NetMessages::WriteRole(W, Id, ROLE_SimulatedProxy); },
         FExpected().U32(0x01020304).U8(1),
         [&](FNetReader& R)
         {
             FNetObjectId ReadId;
             uint8 Role = 0;
             ASSERT_TRUE(NetMessages::ReadRole(R, ReadId, Role));
             EXPECT_EQ(ReadId, Id);
             EXPECT_EQ(Role, ROLE_SimulatedProxy);
         }},
        {ENetItem::Destroy, [&](FNetWriter& W) { NetMessages::WriteDestroy(W, Id); },
         FExpected().U32(0x01020304),
         [&](FNetReader& R)
         {
             FNetObjectId ReadId;
             ASSERT_TRUE(NetMessages::ReadDestroy(R, ReadId));
             EXPECT_EQ(ReadId, Id);
         }},
        {ENetItem::Call,
         [&](FNetWriter& W)
         {
             // Only the id and the function's number are framed by the header. The argument
             // follows bare, as the property values do.
             NetMessages::WriteCallHeader(W, Id, 0xA1B2C3D4);
             W.Write(int32{6});
         },
         FExpected().U32(0x01020304).U32(0xA1B2C3D4).U32(6),
         [&](FNetReader& R)
         {
             FNetObjectId ReadId;
             uint32 Function = 0;
             ASSERT_TRUE(NetMessages::ReadCallHeader(R, ReadId, Function));
             EXPECT_EQ(ReadId, Id);
             EXPECT_EQ(Function, 0xA1B2C3D4u);
             EXPECT_EQ(R.Read<int32>(), 6);
             EXPECT_TRUE(R.CheckAtEnd());
         }},
    };
    for (const FWireCase& Case : Cases)
    {
        // All kinds fail on the same lines below, so the kind's number is added to each failure.
        SCOPED_TRACE(static_cast<int>(Case.Kind));
        // The body gets a writer of its own because its length stands in front of it in the
        // message.
        FNetWriter Body;
        Case.Encode(Body);
        FNetWriter Message;
        NetMessages::WriteHeader(Message, 0x0102);
        NetMessages::AppendItem(Message, Case.Kind, Body.GetView());

        // Epoch, kind, one length byte (every body here is short), the body.
        FExpected Whole = FExpected().U16(0x0102).U8(static_cast<uint8>(Case.Kind));
        // One byte is enough, as the longest body has 44. Joined has an empty body and gives 0
        // with nothing after it.
        Whole.U8(static_cast<uint8>(Case.Body.Bytes.size()));
        Whole.Bytes.insert(Whole.Bytes.end(), Case.Body.Bytes.begin(), Case.Body.Bytes.end());
        // For Destroy the whole message is 02 01, the kind, 04, then 04 03 02 01.
        EXPECT_EQ(Message.GetBytes(), Whole.Bytes);

        FNetMessageReader Reader(Message.GetView());
        uint16 Epoch = 0;
        ASSERT_TRUE(Reader.ReadHeader(Epoch));
        EXPECT_EQ(Epoch, 0x0102);
        uint8 Kind = 0;
        // Starts out empty; Next points it at the body of the item it finds.
        FNetReader Item{std::span<const uint8>()};
        ASSERT_EQ(Reader.Next(Kind, Item), FNetMessageReader::EItem::Item);
        EXPECT_EQ(Kind, static_cast<uint8>(Case.Kind));
        // An ASSERT that fails inside Decode leaves only that function, so the check below and the
        // remaining cases still run.
        Case.Decode(Item);
        // One item was appended, so a second one here would mean that the length byte didn't cover
        // the whole body.
        EXPECT_EQ(Reader.Next(Kind, Item), FNetMessageReader::EItem::End);
    }
}
