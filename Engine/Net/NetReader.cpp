/*
 * Records the first failure, advances through the message and decodes the values that need more
 * than one check or field. Position moves only once the bytes are known to be there, so it never
 * passes the end and the bytes left can be found by subtraction without wrapping.
 */
#include "Net/NetReader.h"

void FNetReader::Fail(ENetReject Reason)
{
    if (Error)
    {
        return; // the first failure is the one that counts
    }
    Error = Reason;
    if (Counters != nullptr)
    {
        Counters->Add(Reason);
    }
}

const uint8* FNetReader::Take(size_t Count)
{
    if (Error)
    {
        return nullptr;
    }
    // Adding Count to Position instead could wrap for a huge Count and pass.
    if (Count > Bytes.size() - Position)
    {
        Fail(ENetReject::PastEnd);
        return nullptr;
    }
    const uint8* Start = Bytes.data() + Position;
    Position += Count;
    return Start;
}

bool FNetReader::Read(FString& Value)
{
    Value = FString();
    int32 Length = 0;
    if (!Read(Length))
    {
        return false;
    }
    if (Length < 0)
    {
        Fail(ENetReject::NegativeLength);
        return false;
    }
    if (Length > MaxStringLength)
    {
        Fail(ENetReject::OversizedLength);
        return false;
    }
    // Each unit takes two bytes: a Length of 5 with 8 bytes left needs 10 and fails.
    if (static_cast<size_t>(Length) * 2 > Bytes.size() - Position)
    {
        Fail(ENetReject::LengthPastEnd);
        return false;
    }
    const uint8* Raw = Take(static_cast<size_t>(Length) * 2);
    std::u16string Units(static_cast<size_t>(Length), u'\0');
    for (int32 Index = 0; Index < Length; ++Index)
    {
        // Low byte first: 0x41, 0x30 gives 0x3041.
        Units[Index] = static_cast<TCHAR>(Raw[2 * Index] | Raw[2 * Index + 1] << 8);
    }
    Value = FString(std::move(Units));
    return true;
}

bool FNetReader::Read(FName& Value)
{
    FString Text;
    Read(Text);
    Value = FName(Text);
    return IsOk();
}

bool FNetReader::Read(FTransform& Value)
{
    // Rotation (4 floats), translation and scale (3 each).
    const uint8* Raw = TakeFixed(40);
    if (Raw == nullptr)
    {
        Value = FTransform::Identity;
        return false;
    }
    Value.Rotation = LoadQuat(Raw);
    Value.Translation = LoadVector(Raw + 16);
    Value.Scale3D = LoadVector(Raw + 28);
    return true;
}
