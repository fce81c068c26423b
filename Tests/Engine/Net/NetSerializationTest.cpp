/*
 * Checks the byte format of network messages from both ends: values put in with FNetWriter must
 * come out of FNetReader unchanged, and malformed bytes must stop the reader with the right
 * ENetReject reason. The tests share no state. They make their input with a writer, or spell the
 * bytes out through the two helpers, and then look at the value read, the reader's error and the
 * reject counters together. The last two tests turn to the writer's buffer, as it is reused, moved
 * and reset, and to the header that NetMessages::AppendItem puts before a payload.
 */
#include "Net/NetMessages.h"
#include "Net/NetReader.h"
#include "Net/NetWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
// Takes ints so that literals such as 0xFE need no cast at the call; the narrowing keeps the low
// eight bits, so values are meant to lie in 0 to 255.
TArray<uint8> Bytes(std::initializer_list<int> Values)
{
    TArray<uint8> Result;
    for (const int Value : Values)
    {
        Result.push_back(static_cast<uint8>(Value));
    }
    return Result;
}

// Sets the stated length of a string apart from the content that follows, which writing an FString
// would not allow. StringPrefix(3, 2) gives 3, 0, 0, 0, then 'a', 0, 'a', 0: three units promised,
// two present.
TArray<uint8> StringPrefix(int32 Length, int32 UnitsFollowing)
{
    FNetWriter Writer;
    Writer.Write(Length);
    for (int32 Index = 0; Index < UnitsFollowing; ++Index)
    {
        Writer.Write(uint8{'a'});
        Writer.Write(uint8{0});
    }
    return Writer.TakeBytes();
}
} // namespace

// The bytes carry no type tags, so the reads must follow the writes exactly in type and order; one
// read of the wrong width would shift everything after it.
TEST(NetSerializationTest, EveryTypeRoundTripsInOrder)
{
    // The count of 6 is passed because the text holds a NUL, where a scan for the end would stop
    // after the A. The lone half checks that units cross as they are, neither repaired nor
    // replaced.
    const FString Text = FString::FromUnits(u"A\0\xD83D\xDE80\xDC00z", 6); // NUL, a pair, a lone low half
    const FTransform Transform(FQuat(0.1f, -0.2f, 0.3f, 0.927f), FVector(1e6f, -2.5f, 0.f),
                               FVector(1.f, 2.f, -3.f));

    FNetWriter Writer;
    Writer.Write(std::numeric_limits<int32>::min());
    Writer.Write(std::numeric_limits<int32>::max());
    Writer.Write(std::numeric_limits<uint32>::max());
    Writer.Write(uint8{0xAB});
    Writer.Write(-0.f);
    Writer.Write(std::numeric_limits<float>::infinity());
    Writer.Write(std::numeric_limits<float>::denorm_min());
    Writer.Write(true);
    Writer.Write(false);
    Writer.Write(FString());
    Writer.Write(Text);
    // A char pointer converts to bool more readily than to a class type, so this also pins that a
    // literal goes out as a string.
    Writer.Write("Vavad");
    Writer.Write(FName("PS_01"));
    Writer.Write(FVector(1.5f, -2.25f, 3e8f));
    Writer.Write(FVector2D(1280.f, -720.f));
    Writer.Write(FRotator(-89.9f, 180.f, 45.f));
    Writer.Write(FQuat(0.f, 0.f, 0.7071f, 0.7071f));
    Writer.Write(Transform);
    Writer.Write(FNetObjectId(42));
    Writer.Write(FNetObjectId::None);

    FNetRejectCounters Counters;
    FNetReader Reader(Writer.GetView(), &Counters);
    EXPECT_EQ(Reader.Read<int32>(), std::numeric_limits<int32>::min());
    EXPECT_EQ(Reader.Read<int32>(), std::numeric_limits<int32>::max());
    EXPECT_EQ(Reader.Read<uint32>(), std::numeric_limits<uint32>::max());
    EXPECT_EQ(Reader.Read<uint8>(), 0xAB);
    // -0.f compares equal to 0.f, so the sign bit has to be tested as well.
    const float NegativeZero = Reader.Read<float>();
    EXPECT_TRUE(NegativeZero == 0.f && std::signbit(NegativeZero));
    EXPECT_EQ(Reader.Read<float>(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Reader.Read<float>(), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(Reader.Read<bool>());
    EXPECT_FALSE(Reader.Read<bool>());
    EXPECT_TRUE(Reader.Read<FString>().IsEmpty());
    EXPECT_EQ(Reader.Read<FString>(), Text);
    EXPECT_EQ(Reader.Read<FString>(), FString("Vavad"));
    EXPECT_EQ(Reader.Read<FName>(), FName("PS_01"));
    EXPECT_EQ(Reader.Read<FVector>(), FVector(1.5f, -2.25f, 3e8f));
    EXPECT_EQ(Reader.Read<FVector2D>(), FVector2D(1280.f, -720.f));
    EXPECT_EQ(Reader.Read<FRotator>(), FRotator(-89.9f, 180.f, 45.f));
    EXPECT_EQ(Reader.Read<FQuat>(), FQuat(0.f, 0.f, 0.7071f, 0.7071f));
    const FTransform ReadTransform = Reader.Read<FTransform>();
    EXPECT_EQ(ReadTransform.Rotation, Transform.Rotation);
    EXPECT_EQ(ReadTransform.Translation, Transform.Translation);
    EXPECT_EQ(ReadTransform.Scale3D, Transform.Scale3D);
    EXPECT_EQ(Reader.Read<FNetObjectId>(), FNetObjectId(42));
    EXPECT_TRUE(Reader.Read<FNetObjectId>().IsNone());
    // A failed read hands back a default, such as an empty string or a None id, which some checks
    // above would accept. That the bytes are used up exactly and nothing was rejected rules this
    // out.
    EXPECT_TRUE(Reader.CheckAtEnd());
    EXPECT_EQ(Counters.Total(), 0u);
}

// A round trip still passes when writer and reader change their layout together, so the bytes
// themselves are pinned here.
TEST(NetSerializationTest, LayoutIsLittleEndianWithFixedWidths)
{
    struct FCase
    {
        const char* Name;
        std::function<void(FNetWriter&)> Write;
        TArray<uint8> Expected;
    };
    // Worked values: -2 is 0xFFFFFFFE, so FE comes first; 1.f is 0x3F800000 and ends in 3F; the
    // string is a unit count of 2, then 0x0041 and 0xD83D at two bytes each, low byte first.
    const FCase Cases[] = {
        {"int32", [](FNetWriter& W) { W.Write(int32{-2}); }, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
        {"uint32", [](FNetWriter& W) { W.Write(uint32{0x01020304}); }, Bytes({4, 3, 2, 1})},
        {"float", [](FNetWriter& W) { W.Write(1.f); }, Bytes({0, 0, 0x80, 0x3F})},
        {"bool", [](FNetWriter& W) { W.Write(true); }, Bytes({1})},
        {"string", [](FNetWriter& W) { W.Write(FString::FromUnits(u"A\xD83D", 2)); },
         Bytes({2, 0, 0, 0, 0x41, 0, 0x3D, 0xD8})},
        {"vector2d", [](FNetWriter& W) { W.Write(FVector2D(1.f, -2.f)); },
         Bytes({0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0})},
        {"object id", [](FNetWriter& W) { W.Write(FNetObjectId(7)); }, Bytes({7, 0, 0, 0})},
    };
    for (const FCase& Case : Cases)
    {
        FNetWriter Writer;
        Case.Write(Writer);
        EXPECT_EQ(Writer.GetBytes(), Case.Expected) << Case.Name;
    }
    // A transform is ten floats: four for the rotation and three each for translation and scale,
    // 10 * 4 = 40 bytes.
    FNetWriter Writer;
    Writer.Write(FTransform::Identity);
    EXPECT_EQ(Writer.Num(), 40);
}

TEST(NetSerializationTest, EveryTruncationOfEveryTypeFailsWithoutReadingPastTheEnd)
{
    struct FCase
    {
        const char* Name;
        std::function<void(FNetWriter&)> Write;
        std::function<bool(FNetReader&)> Read;
    };
    // The values written differ from what a failed read returns (5 against 0, true against false),
    // so a read that wrongly succeeds shows up. Types of several floats must fail whole: a vector
    // cut to 8 bytes still holds two complete floats, yet has to come back as ZeroVector.
    const FCase Cases[] = {
        {"int32", [](FNetWriter& W) { W.Write(int32{5}); },
         [](FNetReader& R) { return R.Read<int32>() == 0; }},
        {"float", [](FNetWriter& W) { W.Write(2.f); }, [](FNetReader& R) { return R.Read<float>() == 0.f; }},
        {"bool", [](FNetWriter& W) { W.Write(true); }, [](FNetReader& R) { return !R.Read<bool>(); }},
        {"string", [](FNetWriter& W) { W.Write("Ship"); },
         [](FNetReader& R) { return R.Read<FString>().IsEmpty(); }},
        {"name", [](FNetWriter& W) { W.Write(FName("Tag")); },
         [](FNetReader& R) { return R.Read<FName>().IsNone(); }},
        {"vector", [](FNetWriter& W) { W.Write(FVector(1.f, 2.f, 3.f)); },
         [](FNetReader& R) { return R.Read<FVector>() == FVector::ZeroVector; }},
        {"rotator", [](FNetWriter& W) { W.Write(FRotator(1.f, 2.f, 3.f)); },
         [](FNetReader& R) { return R.Read<FRotator>() == FRotator::ZeroRotator; }},
        {"quat", [](FNetWriter& W) { W.Write(FQuat(1.f, 0.f, 0.f, 0.f)); },
         [](FNetReader& R) { return R.Read<FQuat>() == FQuat::Identity; }},
        {"transform", [](FNetWriter& W) { W.Write(FTransform(FVector(9.f, 9.f, 9.f))); },
         [](FNetReader& R) { return R.Read<FTransform>().Translation == FVector::ZeroVector; }},
        {"object id", [](FNetWriter& W) { W.Write(FNetObjectId(3)); },
         [](FNetReader& R) { return R.Read<FNetObjectId>().IsNone(); }},
    };
    for (const FCase& Case : Cases)
    {
        FNetWriter Writer;
        Case.Write(Writer);
        // Stops one short of the full length, which would be a valid read. "Ship" takes 4 + 4 * 2
        // = 12 bytes, so it is cut to 0 through 11: below 4 the length itself is incomplete, from
        // 4 on the units are.
        for (int32 Length = 0; Length < Writer.Num(); ++Length)
        {
            // A copy of exactly Length bytes, so that a read past it is an overflow the sanitizers see.
            const TArray<uint8> Truncated(Writer.GetBytes().begin(), Writer.GetBytes().begin() + Length);
            FNetRejectCounters Counters;
            FNetReader Reader(Truncated, &Counters);
            EXPECT_TRUE(Case.Read(Reader)) << Case.Name << " cut to " << Length << ": a value was read";
            EXPECT_TRUE(Reader.HasFailed()) << Case.Name << " cut to " << Length;
            // One count, even for a transform, whose parts could otherwise each report the same
            // cut.
            EXPECT_EQ(Counters.Total(), 1u) << Case.Name << " cut to " << Length;
        }
    }
}

TEST(NetSerializationTest, HostileInputFailsTheReaderForItsReason)
{
    constexpr int32 Cap = 8;
    struct FCase
    {
        const char* Name;
        TArray<uint8> Input;
        ENetReject Reason;
    };
    // Several inputs break two rules at once, which fixes the order of the checks: the largest
    // length with one unit present counts as oversized, not as past the end. PastEnd means the
    // length field itself was cut, LengthPastEnd that it was whole but promised more than follows.
    const FCase Cases[] = {
        {"length -1", StringPrefix(-1, 2), ENetReject::NegativeLength},
        {"most negative length", StringPrefix(std::numeric_limits<int32>::min(), 0),
         ENetReject::NegativeLength},
        {"largest length", StringPrefix(std::numeric_limits<int32>::max(), 1), ENetReject::OversizedLength},
        {"one over the cap, all units present", StringPrefix(Cap + 1, Cap + 1), ENetReject::OversizedLength},
        {"length past the end", StringPrefix(3, 2), ENetReject::LengthPastEnd},
        {"half a code unit",
         []
         {
             // One unit is promised, which takes two bytes, and a single byte follows; counting
             // bytes as units would let this through.
             TArray<uint8> Input = StringPrefix(1, 0);
             Input.push_back('a');
             return Input;
         }(),
         ENetReject::LengthPastEnd},
        {"length cut short", Bytes({1, 0}), ENetReject::PastEnd},
    };
    for (const FCase& Case : Cases)
    {
        FNetRejectCounters Counters;
        FNetReader Reader(Case.Input, &Counters);
        // The cap has to be set before the read, as the length is judged against it there.
        Reader.SetMaxStringLength(Cap);
        EXPECT_TRUE(Reader.Read<FString>().IsEmpty()) << Case.Name;
        EXPECT_EQ(Reader.GetError(), Case.Reason) << Case.Name;
        EXPECT_EQ(Counters.Get(Case.Reason), 1u) << Case.Name;
        EXPECT_EQ(Counters.Total(), 1u) << Case.Name;
    }

    // A string exactly at the cap is fine.
    const TArray<uint8> AtCap = StringPrefix(Cap, Cap);
    // The counters are optional; this reader runs without them.
    FNetReader Reader(AtCap);
    Reader.SetMaxStringLength(Cap);
    EXPECT_EQ(Reader.Read<FString>(), FString("aaaaaaaa"));
    EXPECT_TRUE(Reader.CheckAtEnd());
}

TEST(NetSerializationTest, FailureIsStickyAndCountedOnce)
{
    // A bool byte of 2, then a valid int32 that must no longer be read.
    const TArray<uint8> Input = Bytes({2, 7, 0, 0, 0});
    FNetRejectCounters Counters;
    FNetReader Reader(Input, &Counters);
    EXPECT_FALSE(Reader.Read<bool>());
    // The four bytes left would decode to 7, so a 0 shows that the reader refused rather than read
    // on.
    EXPECT_EQ(Reader.Read<int32>(), 0);
    EXPECT_TRUE(Reader.ReadRemaining().empty());
    // Bytes are still left over, but the first reason must stay: InvalidBool is not replaced by
    // TrailingBytes.
    EXPECT_FALSE(Reader.CheckAtEnd());
    EXPECT_EQ(Reader.GetError(), ENetReject::InvalidBool);
    EXPECT_EQ(Counters.Get(ENetReject::InvalidBool), 1u);
    EXPECT_EQ(Counters.Total(), 1u);
}

// A failed reader stays failed, so each block starts a fresh one on the same five bytes.
TEST(NetSerializationTest, RawBytesAndTheEndOfAMessage)
{
    const TArray<uint8> Input = Bytes({1, 2, 3, 4, 5});
    {
        FNetReader Reader(Input);
        EXPECT_EQ(Reader.ReadBytes(2).size(), 2u);
        // Asking for the end is itself a check that can fail the reader: three bytes are unread,
        // so it records TrailingBytes.
        EXPECT_FALSE(Reader.CheckAtEnd());
        EXPECT_EQ(Reader.GetError(), ENetReject::TrailingBytes);
    }
    {
        FNetReader Reader(Input);
        EXPECT_TRUE(Reader.ReadBytes(-1).empty());
        EXPECT_EQ(Reader.GetError(), ENetReject::NegativeLength);
    }
    {
        FNetReader Reader(Input);
        // Six bytes are asked of five. The result is empty, not the five that exist, so a caller
        // cannot take a short span for a full one.
        EXPECT_TRUE(Reader.ReadBytes(6).empty());
        EXPECT_EQ(Reader.GetError(), ENetReject::PastEnd);
    }
    {
        FNetReader Reader(Input);
        Reader.ReadBytes(1);
        const std::span<const uint8> Rest = Reader.ReadRemaining();
        ASSERT_EQ(Rest.size(), 4u);
        EXPECT_EQ(Rest[0], 2);
        // ReadRemaining also moves the reader to the end, or the four bytes it returned would
        // count as trailing.
        EXPECT_TRUE(Reader.CheckAtEnd());
    }
}

TEST(NetSerializationTest, AWriterServingMessageAfterMessageHoldsOnlyWhatWasWrittenSince)
{
    // A buffer that held a longer message before: what it held must not show through.
    FNetWriter Earlier;
    // A hundred uint32 values leave a buffer of 400 bytes for the next writer to take over.
    for (uint32 Value = 0; Value < 100; ++Value)
    {
        Earlier.Write(Value);
    }
    FNetWriter Writer(Earlier.TakeBytes());
    // Taking the bytes leaves the writer empty, as moving from it does further down.
    EXPECT_EQ(Earlier.Num(), 0);
    Writer.Write(uint8{7});
    EXPECT_EQ(Writer.GetBytes(), Bytes({7}));
    // Writing goes on after the bytes were looked at, and past the room the buffer had.
    for (int32 Index = 0; Index < 300; ++Index)
    {
        Writer.Write(FVector(static_cast<float>(Index), 0.5f, -1.f));
    }
    FNetWriter Moved(std::move(Writer));
    EXPECT_EQ(Writer.Num(), 0);
    // One byte plus 300 vectors of 12 bytes is 3,601, well past the 400 bytes first handed over,
    // so the buffer has to grow with its content intact.
    ASSERT_EQ(Moved.Num(), 1 + 300 * 12);
    FNetReader Reader(Moved.GetView());
    EXPECT_EQ(Reader.Read<uint8>(), 7);
    for (int32 Index = 0; Index < 300; ++Index)
    {
        ASSERT_EQ(Reader.Read<FVector>(), FVector(static_cast<float>(Index), 0.5f, -1.f)) << Index;
    }
    EXPECT_TRUE(Reader.CheckAtEnd());
    Moved.Reset();
    Moved.Write(uint32{0x01020304});
    EXPECT_EQ(Moved.TakeBytes(), Bytes({4, 3, 2, 1}));
}

// An item's length is one byte below 255, else 255 and four bytes, least significant first.
TEST(NetSerializationTest, ItemLengthsTakeOneByteBelow255AndFiveFromThere)
{
    struct FCase
    {
        size_t Size;
        TArray<uint8> Header;
    };
    // The sizes sit on both sides of the switch. 254 still fits the single byte, while 255 is the
    // marker for the long form and so has to use it itself. 70000 is 0x11170, written as 0x70,
    // 0x11, 0x01, 0 after the marker.
    const FCase Cases[] = {
        {0, Bytes({7, 0})},
        {254, Bytes({7, 254})},
        {255, Bytes({7, 255, 255, 0, 0, 0})},
        {70000, Bytes({7, 255, 0x70, 0x11, 0x01, 0})},
    };
    for (const FCase& Case : Cases)
    {
        TArray<uint8> Payload(Case.Size);
        for (size_t Index = 0; Index < Case.Size; ++Index)
        {
            // The pattern repeats after 256 bytes and not before, so a payload shifted by a few
            // bytes does not compare equal.
            Payload[Index] = static_cast<uint8>(Index * 31);
        }
        FNetWriter Message;
        // A byte already in the message checks that the item is appended behind it; the + 1 in the
        // comparisons below skips it.
        Message.Write(uint8{9});
        NetMessages::AppendItem(Message, static_cast<ENetItem>(7), Payload);
        const TArray<uint8>& Written = Message.GetBytes();
        ASSERT_EQ(Written.size(), 1 + Case.Header.size() + Case.Size) << Case.Size;
        EXPECT_EQ(TArray<uint8>(Written.begin() + 1, Written.begin() + 1 + Case.Header.size()), Case.Header)
            << Case.Size;
        EXPECT_EQ(TArray<uint8>(Written.begin() + 1 + Case.Header.size(), Written.end()), Payload)
            << Case.Size;
    }
}
