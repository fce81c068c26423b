#include "Net/NetWriter.h"

#include <bit>

void FNetWriter::Write(uint32 Value)
{
    Bytes.push_back(static_cast<uint8>(Value));
    Bytes.push_back(static_cast<uint8>(Value >> 8));
    Bytes.push_back(static_cast<uint8>(Value >> 16));
    Bytes.push_back(static_cast<uint8>(Value >> 24));
}

void FNetWriter::Write(float Value)
{
    Write(std::bit_cast<uint32>(Value));
}

void FNetWriter::Write(const FString& Value)
{
    const std::u16string& Units = Value.GetUnits();
    Write(static_cast<int32>(Units.size()));
    for (const TCHAR Unit : Units)
    {
        Bytes.push_back(static_cast<uint8>(Unit));
        Bytes.push_back(static_cast<uint8>(Unit >> 8));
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
