/*
 * Holds the writer's buffer growth and string encoding.
 */
#include "Net/NetWriter.h"

#include <algorithm>
#include <bit>

void FNetWriter::MakeRoom(size_t Count)
{
    const size_t Needed = Length + Count;
    // At least doubling keeps repeated small writes cheap: with 64 bytes full, 4 more give 128,
    // not 68.
    Bytes.resize(std::max({Needed, 2 * Bytes.size(), static_cast<size_t>(64)}));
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
