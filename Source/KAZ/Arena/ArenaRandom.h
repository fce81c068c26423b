#pragma once
// Whole-number draws from the C library's rand for the arena's scatterings. The arena's ranges are
// written for a rand that gives 0 to 32767; a library with a larger RAND_MAX is brought down to that
// range first, so every library gives the same spread. The module never seeds rand: the runtime does.

#include "Core/Types.h"

// One rand value brought to 0..32767.
int32 RandUpTo32767();

// int(rand / 32768 * Count), truncated: a whole number in [0, Count). Count must be positive.
int32 RandWholeNumber(int32 Count);
