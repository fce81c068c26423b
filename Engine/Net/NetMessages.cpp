/*
 * Takes a received message apart: ReadHeader once for the epoch, then Next until it returns End or
 * Malformed.
 */
#include "Net/NetMessages.h"

bool FNetMessageReader::ReadHeader(uint16& OutEpoch)
{
    const uint8 Low = Reader.Read<uint8>();
    const uint8 High = Reader.Read<uint8>();
    // Low byte first, as WriteHeader stores it: 0x34 0x12 reads as 0x1234.
    OutEpoch = static_cast<uint16>(Low | (High << 8));
    return Reader.IsOk();
}

FNetMessageReader::EItem FNetMessageReader::Next(uint8& OutKind, FNetReader& OutItem)
{
    if (Reader.HasFailed())
    {
        return EItem::Malformed;
    }
    if (Reader.AtEnd())
    {
        return EItem::End;
    }
    OutKind = Reader.Read<uint8>();
    uint32 Length = Reader.Read<uint8>();
    if (Length == NetMessages::LongLength)
    {
        Length = Reader.Read<uint32>();
    }
    // Compared unsigned, before the cast to int32 below, so a length of 0xFFFFFFFF fails here
    // instead of turning negative.
    if (Reader.HasFailed() || Length > static_cast<uint32>(Reader.GetRemaining()))
    {
        return EItem::Malformed;
    }
    OutItem = FNetReader(Reader.ReadBytes(static_cast<int32>(Length)), Rejects);
    return EItem::Item;
}
