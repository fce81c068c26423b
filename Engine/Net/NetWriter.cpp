#include "Net/NetWriter.h"

#include <bit>

uint8* FNetWriter::Grow(size_t Count)
{
    const size_t Start = Bytes.size();
    Bytes.resize(Start + Count);
    return Bytes.data() + Start;
}

void FNetWriter::Write(const FString& Value)
{
    const std::u16string& Units = Value.GetUnits();
    Write(static_cast<int32>(Units.size()));
    uint8* Out = Grow(2 * Units.size());
    for (const TCHAR Unit : Units)
    {
        *Out++ = static_cast<uint8>(Unit);
        *Out++ = static_cast<uint8>(Unit >> 8);
    }
}

void FNetWriter::Write(const FVector& Value)
{
    Write(Value.X);
    Write(Value.Y);
    Write(Value.Z);
}

void FNetWriter::Write(const FVector2D& Value)
{
    Write(Value.X);
    Write(Value.Y);
}

void FNetWriter::Write(const FRotator& Value)
{
    Write(Value.Pitch);
    Write(Value.Yaw);
    Write(Value.Roll);
}

void FNetWriter::Write(const FQuat& Value)
{
    Write(Value.X);
    Write(Value.Y);
    Write(Value.Z);
    Write(Value.W);
}

void FNetWriter::Write(const FTransform& Value)
{
    Write(Value.Rotation);
    Write(Value.Translation);
    Write(Value.Scale3D);
}
