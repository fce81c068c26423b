#include "Net/NetWriter.h"

#include <bit>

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
