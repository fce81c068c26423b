#pragma once
// Draws from the C library's rand in the range the game's formulas are written for, 0 to 32767. A
// library with a larger RAND_MAX (glibc's is 2^31 - 1) is brought down to that range first, so every
// library gives the same spread. The game never seeds rand: the runtime does.

#include "Core/Types.h"

// One rand value brought to 0..32767.
int32 RandUpTo32767();

// int(rand / 32768 * Count), truncated: a whole number in [0, Count). Count must be positive.
int32 RandWholeNumber(int32 Count);
