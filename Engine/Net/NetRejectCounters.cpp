/*
 * Sums the tallies and gives each reason its fixed log text.
 */
#include "Net/NetRejectCounters.h"

uint64 FNetRejectCounters::Total() const
{
    // Summed on demand, so Add and Reset have no separate total to keep in step.
    uint64 Sum = 0;
    for (const uint64 Count : Counts)
    {
        Sum += Count;
    }
    return Sum;
}

const char* FNetRejectCounters::GetName(ENetReject Reason)
{
    // Without a default case, a compiler that warns about unhandled enumerators can point out a
    // new reason lacking a name.
    switch (Reason)
    {
    case ENetReject::PastEnd:
        return "PastEnd";
    case ENetReject::NegativeLength:
        return "NegativeLength";
    case ENetReject::OversizedLength:
        return "OversizedLength";
    case ENetReject::LengthPastEnd:
        return "LengthPastEnd";
    case ENetReject::InvalidBool:
        return "InvalidBool";
    case ENetReject::TrailingBytes:
        return "TrailingBytes";
    case ENetReject::OversizedMessage:
        return "OversizedMessage";
    case ENetReject::UnknownChannel:
        return "UnknownChannel";
    case ENetReject::ForeignProtocol:
        return "ForeignProtocol";
    case ENetReject::DuplicateMessage:
        return "DuplicateMessage";
    case ENetReject::StaleMessage:
        return "StaleMessage";
    // Sizes the array and is no reason itself, so it ends at the fallback.
    case ENetReject::Count:
        break;
    }
    return "Unknown";
}
