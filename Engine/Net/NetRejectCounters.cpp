/*
 * Adds up the counts of all reject reasons.
 */
#include "Net/NetRejectCounters.h"

uint64 FNetRejectCounters::Total() const
{
    uint64 Sum = 0;
    for (const uint64 Count : Counts)
    {
        Sum += Count;
    }
    return Sum;
}
