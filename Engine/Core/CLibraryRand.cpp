#include "Core/CLibraryRand.h"

#include <cassert>
#include <cstdlib>

int32 RandUpTo32767()
{
    // Integer arithmetic: the scaling is exact, so 0 stays 0 and RAND_MAX lands on 32767.
    return static_cast<int32>(static_cast<int64>(std::rand()) * 32768 / (static_cast<int64>(RAND_MAX) + 1));
}

int32 RandWholeNumber(int32 Count)
{
    assert(Count > 0);
    // The exact value of rand / 32768 * Count, truncated: a float product could round a value just
    // below a whole number up to it.
    return static_cast<int32>(static_cast<int64>(RandUpTo32767()) * Count / 32768);
}
